/*
 * Subscribes a handler that looks up the application controller and its sound set at each click,
 * so buttonSoundType and the clips can still change after Awake.
 */
#include "menu/ButtonSounds.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "menu/AudioController.h"
#include "shell/WholeGameCtrl.h"

void ButtonSounds::Awake() {
    // The button must already be on the object.
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button)
        return;
    button->onClick.Subscribe(*this, [this] {
        const WholeGameCtrl* app = WholeGameCtrl::Existing();
        if (!app)
            return;
        const ProjectSetting& set = app->projectSetting;
        const bool close = buttonSoundType == ButtonSoundType::Close && !set.ButtonClose.empty();
        Zanth::AudioController::Instance().PlaySound(close ? set.ButtonClose : set.Button);
    });
}
