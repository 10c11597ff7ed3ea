/*
 * Builds a complete game match for a benchmark and takes it down again. The constructor first
 * resets process-wide state and points storage and assets at their folders, then fills the
 * context, creates the renderer and UI, and builds the scene from the seed. One frame lets the
 * roster spawn before extra characters join it and the match starts; only then are the characters
 * collected and, if asked, given scripted steering. The destructor undoes this in an order that
 * keeps what the scene uses alive until the scene is cleared.
 */
#include "bench/BenchMatch.h"

#include "app/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/SpriteAssets.h"
#include "engine/resources/Resources.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "match/AniAttributesManager.h"
#include "match/AttributesManager.h"
#include "match/BotBrain.h"
#include "match/FoodField.h"
#include "match/GameCfg.h"
#include "match/GameManager.h"
#include "match/PlayerController.h"
#include "net/ServiceEndpoints.h"
#include "profile/UserData.h"
#include "shell/Singleton.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace bench {
namespace {

// Runs at both ends of a match, because these objects outlive it: several matches in one process
// would otherwise inherit each other's tables and profile.
void ResetGameSingletons() {
    Singleton<GameCfg>::ResetForTests();
    Singleton<AttributesManager>::ResetForTests();
    Singleton<AniAttributesManager>::ResetForTests();
    Zanth::UserData::ResetForTests();
    Zanth::UserData::ResetClassStateForTests();
}

std::filesystem::path MakeDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ringblade-bench-XXXXXX").string();
    // mkdtemp creates the folder and writes its unique name over the X characters in place, so the
    // string then holds the real path.
    if (!mkdtemp(pattern.data()))
        return std::filesystem::temp_directory_path() / "ringblade-bench";
    return pattern;
}

/// Steers its character every fixed step along BenchMatch::WanderDirection.
class Wander : public engine::Component {
  public:
    Wander(PlayerController& player, std::size_t index) : player_(&player), index_(index) {}
    void FixedUpdate() override {
        // The course is planar: its second coordinate becomes the z of the move vector. The step
        // count starts at 0 when the component is added.
        const glm::vec2 d = BenchMatch::WanderDirection(step_++, index_);
        player_->Move(glm::vec3(d.x, 0.0f, d.y));
    }

  private:
    PlayerController* player_;
    std::size_t index_;
    long step_ = 0;
};

}  // namespace

glm::vec2 BenchMatch::WanderDirection(long step, std::size_t index) {
    const auto s = static_cast<float>(step);
    const auto i = static_cast<float>(index);
    // The first term fans the characters out, the second turns them slowly and the sine swings
    // them up to 0.8 rad either way. At step 0, index 0 heads along (1, 0), while index 1 has
    // angle 2.4 + 0.8 * sin(1) = 3.07 and heads nearly opposite. Nothing random enters, so a
    // course repeats exactly.
    const float angle = i * 2.4f + s * 0.015f + 0.8f * std::sin(s * 0.05f + i);
    return {std::cos(angle), std::sin(angle)};
}

BenchMatch::BenchMatch(const MatchShape& shape, SDL_Window* window)
    : data_(MakeDataFolder()), audio_(engine::AudioOptions{true, {}, 16}) {
    ResetGameSingletons();
    engine::Time::Reset();
    engine::DataFolder::Set(data_);
    engine::PlayerPrefs::Open(data_ / "settings.db");
    engine::Resources::SetRoot(RINGBLADE_BENCH_ASSETS);
    engine::SpriteAssets::SetRoot(RINGBLADE_BENCH_ASSETS);
    engine::PhysicsLayers::LoadFile(std::filesystem::path(RINGBLADE_BENCH_ASSETS) / "Scene/Physics.json");

    context_.profile = &Zanth::UserData::Instance();
    context_.tables = &Singleton<GameCfg>::Instance();
    context_.endpoints = &ServiceEndpoints::Current();
    context_.audio = &audio_;
    context_.input = &input_;
    context_.screens = &screens_;
    context_.seed = shape.seed;

    renderer_ = window ? engine::Renderer::CreateForWindow(scene_, window, false)
                       : engine::Renderer::CreateNull(scene_, {1280, 720});
    ui_ = std::make_unique<engine::UiSystem>(scene_);
    ui_->SetScreenSize(glm::vec2(renderer_->outputSize()));
    renderer_->AddScreenLayer(*ui_);
    loop_.AddSystem(*renderer_);

    // Seeded right before the scene is built, so that random draws during building and spawning
    // start from the same state in each run.
    engine::Random::InitState(shape.seed);
    gm_ =
        app::BuildGameScene(scene_, context_, app::GameSceneOptions{!shape.pellets.has_value()}).gameManager;
    if (shape.pellets) {
        // With a pellet count given, the scene was built with its option off and the field is made
        // here from the stored settings, only the count replaced.
        FoodSettings food = FoodField::LoadSettings();
        food.foodCount = *shape.pellets;
        FoodField::Build(scene_, *gm_, food);
    }
    loop_.Frame(1.0 / 60.0);  // the controller's start-up spawns the roster
    if (shape.characters)
        AddCharacters(*shape.characters);
    gm_->currentGameMode = GameManager::GameMode::FFA;
    gm_->StartGame();
    for (const PlayerController* p : gm_->Roster())
        characters_.push_back(const_cast<PlayerController*>(p));
    if (shape.wander) {
        // The wander is the only steering: a bot brain left on would turn the character back and forth.
        for (std::size_t i = 0; i < characters_.size(); ++i) {
            // Collected after the extra characters joined, so they wander too; the index picks
            // each one's course.
            characters_[i]->aiController.Reset();
            characters_[i]->gameObject().AddComponent<Wander>(*characters_[i], i);
        }
    }
}

BenchMatch::~BenchMatch() {
    // The scene goes first, while the renderer, UI and settings still exist. The UI layer leaves
    // the renderer before the UI is destroyed, and the settings database is closed before its
    // folder is deleted.
    scene_.Clear();
    if (renderer_)
        renderer_->RemoveScreenLayer(*ui_);
    ui_.reset();
    engine::PlayerPrefs::Close();
    engine::DataFolder::Reset();
    std::error_code ignored;
    // The error_code form reports failure without throwing, as an exception must not leave a
    // destructor.
    std::filesystem::remove_all(data_, ignored);
    ResetGameSingletons();
}

void BenchMatch::AddCharacters(int total) {
    // As the controller's spawn adds bots: a copy of the character template with a bot brain.
    GameManager& gm = *gm_;
    // Tops the roster up to the total: with 8 present and 32 asked for, indices 8 to 31 are added.
    // A total at or below the present size adds and removes nobody.
    for (int i = static_cast<int>(gm.playerList.size()); i < total; ++i) {
        engine::GameObject& copy = scene_.Instantiate(gm.playerTemplate, gm.playersParent.Get());
        copy.transform().SetPosition(glm::vec3(0.0f));
        copy.SetName("AI");
        copy.SetActive(false);
        PlayerController* bot = copy.GetComponent<PlayerController>();
        if (!bot)
            continue;
        bot->playerType = PlayerController::PlayerType::AI;
        BotBrain* ai = copy.GetComponent<BotBrain>();
        // A brain copied with the template is kept; otherwise the manager's own factory makes one
        // if set, else a plain BotBrain is added. Brain and character are then linked both ways.
        if (!ai)
            ai = gm.botBrain ? &gm.botBrain(copy) : &copy.AddComponent<BotBrain>();
        ai->player = bot;
        bot->aiController = ai;
        bot->playerIndex = i;
        gm.playerList.emplace_back(bot);
    }
    gm.playerCount = static_cast<int>(gm.playerList.size());
}

}  // namespace bench
