#include "menu/Menu.h"

#include "common/GameContext.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "match/GameManager.h"
#include "menu/AudioController.h"
#include "menu/Dialog.h"
#include "menu/DialogTips.h"
#include "menu/FocusGuard.h"
#include "menu/MenuUIManager.h"
#include "shell/DesktopSettings.h"
#include "shell/WholeGameCtrl.h"

namespace {

// The sound controller outlives the scene; it must not keep the audio system of a run that ended.
class AudioDetach : public engine::Component {
  public:
    engine::AudioSystem* audio = nullptr;
    void OnDestroy() override {
        if (Zanth::AudioController::Instance().audio() == audio)
            Zanth::AudioController::Instance().Attach(nullptr);
    }
};

}  // namespace

namespace Menu {

MenuUIManager& Build(engine::Scene& scene, GameManager& gameManager) {
    GameContext& context = gameManager.context();
    // The session makes the controller first; a scene composed without one gets it here.
    WholeGameCtrl* app = WholeGameCtrl::Existing();
    if (!app)
        app = &WholeGameCtrl::Create(scene);
    app->templatesObj.DialogTemplate = &Dialog::BuildTemplate;
    app->templatesObj.DialogTipsTemplate = &Zanth::DialogTips::BuildTemplate;
    if (!app->screens)
        app->screens = context.screens;
    Zanth::AudioController::Instance().Attach(context.audio);
    scene.CreateObject("AudioDetach").AddComponent<AudioDetach>().audio = context.audio;
    engine::Canvas::SetUiScale(DesktopSettings::Load().uiScale);
    scene.CreateObject("FocusGuard").AddComponent<FocusGuard>(gameManager);
    return MenuUIManager::Build(scene, gameManager);
}

}  // namespace Menu
