#include "app/Session.h"

#include "app/DemoScene.h"
#include "app/GameScene.h"
#include "app/InstallLayout.h"
#include "engine/core/Log.h"
#include "engine/input/InputBindings.h"
#include "engine/net/WebRequestPump.h"
#include "engine/resources/Resources.h"
#include "match/GameCfg.h"
#include "match/GameManager.h"
#include "net/CommonGatherData.h"
#include "net/ServiceEndpoints.h"
#include "profile/Const.h"
#include "profile/LocalData.h"
#include "profile/UserData.h"
#include "shell/DesktopSettings.h"
#include "shell/FPSDisplay.h"
#include "shell/Languages.h"
#include "shell/Singleton.h"
#include "shell/UnsavedProgressNotice.h"
#include "shell/WholeGameCtrl.h"

namespace app {
namespace {

std::unique_ptr<engine::Renderer> CreateRenderer(engine::Scene& scene, const Options& options,
                                                 SDL_Window* window, glm::ivec2 headlessSize) {
    if (window)
        return engine::Renderer::CreateForWindow(scene, window);
    // Only a screenshot needs pixels; otherwise nothing is drawn at all.
    return options.screenshot ? engine::Renderer::CreateOffscreen(scene, headlessSize)
                              : engine::Renderer::CreateNull(scene, headlessSize);
}

GameManager::GameMode ModeOf(const std::string& name) {
    if (name == "teams")
        return GameManager::GameMode::Teams;
    if (name == "tag")
        return GameManager::GameMode::Tag;
    return GameManager::GameMode::FFA;
}

}  // namespace

Session::Session(const Options& options, SDL_Window* window, glm::ivec2 headlessSize)
    : options_(options), audio_(engine::AudioOptions{window == nullptr, InstallLayout::Sounds(), 16}) {
    renderer_ = CreateRenderer(scene_, options, window, headlessSize);
    if (!renderer_)
        return;
    ui_.SetScreenSize(glm::vec2(headlessSize));
    // Finger positions come as fractions of the window; a window keeps this up to date each frame.
    input_.SetWindowSize(headlessSize.x, headlessSize.y);
    renderer_->AddScreenLayer(ui_);
    loop_.AddSystem(background_);
    loop_.AddSystem(*renderer_);
    // The player's own bindings, when they changed any, over the shipped ones.
    input_.SetBindings(DesktopSettings::Load().Bindings(
        engine::InputBindings::LoadFile(engine::Resources::Root() / "Scene/Input.json")));
    input_.pointer().onPointer.Subscribe([this](const engine::PointerEvent& e) { RoutePointer(e); });
    input_.onToggleFrameStats.Subscribe([this] {
        if (fps_)
            fps_->Toggle();
    });
    FillContext();
    BuildContent();
}

Session::~Session() {
    scene_.BroadcastQuit();
}

void Session::FillContext() {
    context_.profile = &Zanth::UserData::Instance();
    context_.tables = &Singleton<GameCfg>::Instance();
    context_.endpoints = &ServiceEndpoints::Current();
    context_.web = &engine::WebRequestPump::Default();
    context_.audio = &audio_;
    context_.input = &input_;
    context_.screens = &screens_;
    context_.seed = options_.seed.value_or(0);
}

void Session::RoutePointer(const engine::PointerEvent& event) {
    // Widgets take the presses that land on them; the rest go to the screens, top first.
    const bool onWidget = ui_.HandlePointer(event);
    if (!onWidget)
        screens_.DispatchPointer(event);
}

void Session::BuildContent() {
    // The application controller comes first: it counts the login days and owns the pop-ups' layer.
    // The language is set before any feature writes a text.
    LanguagePick::Apply(LanguagePick::StartLanguage());
    WholeGameCtrl::SetFirstRunStore(
        {[] {
             using Zanth::Helper::LocalData;
             const auto text = LocalData::GetData<std::string>(Const::PrefKeys::TotalLoginDay, false);
             return text.empty() ? std::nullopt : std::optional<std::string>(text);
         },
         [](const std::string& text) {
             Zanth::Helper::LocalData::SaveData(Const::PrefKeys::TotalLoginDay, text, false);
         }});
    WholeGameCtrl::Create(scene_).screens = &screens_;
    CommonGatherData::LoginDays() = [] { return WholeGameCtrl::totalLoginDay(); };
    fps_ = &FPSDisplay::Create(scene_);
    UnsavedProgressNotice::CreateIfNeeded(scene_);
    if (options_.demo) {
        DemoScene::Build(scene_);
        return;
    }
    gameManager_ = BuildGameScene(scene_, context_).gameManager;
    gameManager_->url = ServiceEndpoints::Current().probe;
}

void Session::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                scene_.BroadcastFocus(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                scene_.BroadcastFocus(true);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                scene_.BroadcastPause(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                scene_.BroadcastPause(false);
                break;
            default:
                break;
        }
    }
    if (ui_.HandleTextEvent(event))
        return;
    input_.HandleEvent(event);
}

void Session::StartRequestedMatch() {
    if (!options_.start || !gameManager_)
        return;
    gameManager_->currentGameMode = ModeOf(*options_.start);
    gameManager_->StartGame();
}

void Session::Frame(double realDelta) {
    // The top screen sees the frame's presses first (Escape closes the pause overlay before the
    // arena could open it again).
    screens_.DispatchActions(input_);
    loop_.Frame(realDelta);
    // The controller starts up during the first frame; a requested match begins right after it.
    if (++frames_ == 1)
        StartRequestedMatch();
    input_.BeginFrame();
}

bool Session::SaveScreenshot(const std::filesystem::path& file) {
    return renderer_->SaveScreenshot(file);
}

std::string Session::Summary() const {
    if (!gameManager_)
        return "no match";
    static constexpr const char* kModes[] = {"ffa", "teams", "tag", "last"};
    const bool playing = gameManager_->currentGameState() == GameManager::GameState::Game;
    std::string out = std::string("mode ") + kModes[static_cast<int>(gameManager_->currentGameMode)] +
                      (playing ? ", in a match" : ", in the menu") + ", scores";
    for (const PlayerController* p : gameManager_->Roster())
        out += " " + p->name + "=" + std::to_string(p->currentScore());
    return out;
}

}  // namespace app
