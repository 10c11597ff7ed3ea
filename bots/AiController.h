#pragma once
// AiController: the bot side of a character. It steps the bot's behaviour each frame; the behaviour
// states themselves (patrol, attack, evade) come with the bot behaviour, until then a bot stands still.

#include "match/BotBrain.h"

class AiController : public BotBrain {
  public:
    void Initialize() override;
    void UpdateState() override;
    void ChangePositionFirst() override;
};
