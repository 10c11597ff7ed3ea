#pragma once
// ButtonSounds: the click of a button. At creation it adds a handler to the button on its object
// that plays the sound set's Button clip (ButtonClose for closing buttons, when the set has one);
// silent when there is no application controller.

#include "engine/core/Component.h"

enum class ButtonSoundType { Click = 0, Close = 1 };

class ButtonSounds : public engine::Component {
  public:
    ButtonSoundType buttonSoundType = ButtonSoundType::Click;

    void Awake() override;
};
