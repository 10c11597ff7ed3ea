#pragma once
// AudioUICtrl: plays a sound when its object starts, for panels that announce themselves.

#include "engine/core/Component.h"
#include "menu/AudioController.h"

#include <string>

namespace Zanth {

class AudioUICtrl : public engine::Component {
  public:
    std::string audioClip;
    bool isPlayOnAwake = true;

    void Start() override {
        if (isPlayOnAwake)
            AudioController::Instance().PlaySound(audioClip, Audio_Type::Sound, 1.0f, 1.0f);
    }
};

}  // namespace Zanth
