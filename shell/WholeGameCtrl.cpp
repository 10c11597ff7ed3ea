/*
 * Runs the game's application-wide controller, with its state split between the component and
 * function-local statics. Awake either claims the weak slot, then loads the sound set, installs
 * the loading overlay's template and works out the login day, or marks itself a duplicate and
 * destroys its object. Start uses up the first-start flag, and OnApplicationPause forwards to a
 * replaceable callback. The day number comes from a stored first-run stamp, so a custom store has
 * to be set before Awake runs.
 */
#include "shell/WholeGameCtrl.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/json/JsonSerializer.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "shell/DontDestoryOnLoad.h"
#include "shell/LoadingMask.h"

#include <charconv>

namespace {

constexpr const char* kFirstRunPrefKey = "TotalLoginDay";

// The whole text has to be one integer: "123" parses, while "123x", an empty string or an
// out-of-range number gives nullopt.
std::optional<engine::DateTime> ParseFirstRunStamp(const std::string& text) {
    std::int64_t data = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), data);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return engine::DateTime::FromBinary(data);
}

}  // namespace

ProjectSetting ProjectSetting::Load() {
    const auto data = engine::Resources::SceneData("ProjectSetting");  // a missing file is logged there
    if (!data)
        return {};
    // A mismatch falls back to the complete default set, never to a half-filled one.
    try {
        return engine::JsonSerializer::FromTree<ProjectSetting>(*data);
    } catch (const std::exception& e) {
        engine::Log::Error("scene data ProjectSetting does not fit: {}; using the built-in sound set",
                           e.what());
        return {};
    }
}

engine::WeakRef<WholeGameCtrl>& WholeGameCtrl::Slot() {
    static engine::WeakRef<WholeGameCtrl> slot;
    return slot;
}

WholeGameCtrl::FirstRunStore& WholeGameCtrl::Store() {
    static FirstRunStore store;
    return store;
}

void WholeGameCtrl::SetFirstRunStore(FirstRunStore store) {
    Store() = std::move(store);
}

bool& WholeGameCtrl::isNeedFirstInit() {
    static bool value = true;
    return value;
}

int& WholeGameCtrl::totalLoginDay() {
    static int value = 0;
    return value;
}

std::function<void(bool)>& WholeGameCtrl::OnPauseStateChanged() {
    static std::function<void(bool)> callback;
    return callback;
}

std::function<void()>& WholeGameCtrl::OnSceneChanged() {
    static std::function<void()> callback;
    return callback;
}

WholeGameCtrl& WholeGameCtrl::Create(engine::Scene& scene) {
    return scene.CreateObject("WholeGameCtrl").AddComponent<WholeGameCtrl>();
}

WholeGameCtrl* WholeGameCtrl::Existing() {
    return Slot().Get();
}

WholeGameCtrl* WholeGameCtrl::Instance() {
    if (WholeGameCtrl* live = Slot().Get())
        return live;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene)
        return nullptr;
    engine::Log::Error("WholeGameCtrl is null");
    return &Create(*scene);
}

void WholeGameCtrl::LoadScene(const std::string& sceneName) {
    if (auto& changed = OnSceneChanged())
        changed();
    // Menu and match are states of one scene: nothing else is ever loaded.
    engine::Log::Info("scene {} requested; the game keeps its single scene", sceneName);
}

int WholeGameCtrl::RecordeLoginDay() {
    int& day = totalLoginDay();
    // Once known, the number is fixed for the run, even if play continues past a day boundary.
    if (day != 0)
        return day;
    const FirstRunStore& store = Store();
    // Read and write fall back to PlayerPrefs independently, so a store has to supply both or
    // neither; otherwise the stamp is written where it is not read.
    const std::optional<std::string> stored =
        store.read ? store.read()
                   : std::optional<std::string>(engine::PlayerPrefs::GetString(kFirstRunPrefKey));
    const engine::DateTime now = engine::Clock::Now();
    const std::optional<engine::DateTime> first =
        stored && !stored->empty() ? ParseFirstRunStamp(*stored) : std::optional<engine::DateTime>{};
    if (!stored || stored->empty()) {
        const std::string text = std::to_string(now.ToBinary());
        if (store.write)
            store.write(text);
        else
            engine::PlayerPrefs::SetString(kFirstRunPrefKey, text);
        day = 1;
        return day;
    }
    if (!first) {
        // Kept as it is: a later build may read it; the day number stays unknown for this run.
        engine::Log::Error("the stored first-run date \"{}\" is not a date stamp", *stored);
        return day;
    }
    const double elapsedDays = (now - *first).TotalDays();
    // The fraction is cut off before one is added: 12 hours is 0.5 days and gives 1, 36 hours is
    // 1.5 days and gives 2. Zero or negative elapsed time leaves the day at 0, which the check at
    // the top does not treat as cached.
    if (elapsedDays > 0)
        day = static_cast<int>(elapsedDays) + 1;
    return day;
}

engine::GameObject& WholeGameCtrl::GetUIRoot(int /*sortOrder*/, bool /*isOverLay*/) {
    // The root is held weakly, so a destroyed layer is rebuilt on the next call.
    if (engine::GameObject* root = uiRoot_.Get())
        return *root;
    engine::Canvas& canvas = engine::Canvas::Create(scene(), "FrontUI", kFrontLayerOrder);
    uiRoot_ = &canvas.gameObject();
    return canvas.gameObject();
}

void WholeGameCtrl::Awake() {
    if (WholeGameCtrl* live = Slot().Get(); live && live != this) {
        // The flag keeps Start and OnApplicationPause from acting on the duplicate, so it cannot
        // use up the first-start flag or run the pause callback a second time.
        duplicate_ = true;
        scene().Destroy(gameObject());
        return;
    }
    Slot() = this;
    gameObject().AddComponent<DontDestoryOnLoad>();
    projectSetting = ProjectSetting::Load();
    templatesObj.LoadingMask = &LoadingMask::BuildTemplate;
    // The desktop has no mobile-services kit to start; the day counter is all that remains here.
    RecordeLoginDay();
}

void WholeGameCtrl::Start() {
    if (duplicate_ || !isNeedFirstInit())
        return;
    isNeedFirstInit() = false;
    engine::Log::Debug("first start of the run: login day {}", totalLoginDay());
}

void WholeGameCtrl::OnApplicationPause(bool paused) {
    if (duplicate_)
        return;
    if (auto& callback = OnPauseStateChanged())
        callback(paused);
}

void WholeGameCtrl::OnDestroy() {
    // A duplicate being destroyed must not clear the live controller's slot.
    if (Slot().Get() == this)
        Slot() = nullptr;
}

void WholeGameCtrl::ResetForTests() {
    Slot() = nullptr;
    isNeedFirstInit() = true;
    totalLoginDay() = 0;
    OnPauseStateChanged() = nullptr;
    OnSceneChanged() = nullptr;
    Store() = {};
}
