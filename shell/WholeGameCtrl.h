#pragma once
// WholeGameCtrl: the application-wide controller. One lives for the whole run (a second copy destroys
// itself at creation); it counts the days since the first run, passes the application's pause and
// resume on, owns the front UI layer the pop-ups sit on, and carries the sound set and the pop-up
// templates the rest of the game reads.

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "shell/ProjectSetting.h"
#include "shell/TemplatesAsset.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class GameObject;
class Scene;
class ScreenStack;
}  // namespace engine

enum class SceneType {
    None = 0,
    LogoScene = 1,
    LoginScene = 2,
    LoadingScene = 3,
    Main = 4,
    GameScene = 5,
    MyTestScene = 6
};

class WholeGameCtrl : public engine::Component {
  public:
    /// Sorting order of the front UI layer (above menus and the match's interface).
    static constexpr int kFrontLayerOrder = 80;

    /// Where the first-run date is kept. The default keeps it under the plain stored-settings key
    /// "TotalLoginDay"; the application wires the game's typed storage in.
    struct FirstRunStore {
        std::function<std::optional<std::string>()> read;
        std::function<void(const std::string&)> write;
    };
    static void SetFirstRunStore(FirstRunStore store);

    /// A new object carrying the controller (the first one becomes the instance).
    static WholeGameCtrl& Create(engine::Scene& scene);
    /// The live controller; without one (while a scene runs) one is made and "WholeGameCtrl is null"
    /// logged. Null only when there is no scene at all.
    static WholeGameCtrl* Instance();
    /// The live controller, or null: never creates one.
    static WholeGameCtrl* Existing();

    static bool& isNeedFirstInit();
    static int& totalLoginDay();
    static std::function<void(bool)>& OnPauseStateChanged();
    static std::function<void()>& OnSceneChanged();

    /// Calls onSceneChanged, then loads the named scene. The game has one scene, so the load is only
    /// logged.
    static void LoadScene(const std::string& sceneName);
    /// The day number of this run since the first run (1 for the first 24 hours); 0 while the clock
    /// reads earlier than the stored first run (tried again on the next call).
    static int RecordeLoginDay();

    /// The root of the front UI layer (both arguments are ignored: there is one layer).
    engine::GameObject& GetUIRoot(int sortOrder = 0, bool isOverLay = false);

    ProjectSetting projectSetting;
    TemplatesAsset templatesObj;
    /// The run's screen stack, where pop-ups put themselves while shown (null: they take no keys).
    engine::ScreenStack* screens = nullptr;
    /// Every day counts as a sign-in day (for testing the sign-in sheet).
    bool isForTest = false;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    /// Back to the program's start: no instance, the flags and callbacks cleared (tests).
    static void ResetForTests();

  private:
    static engine::WeakRef<WholeGameCtrl>& Slot();
    static FirstRunStore& Store();
    bool duplicate_ = false;
    engine::WeakRef<engine::GameObject> uiRoot_;
};
