#pragma once
// GameManager: the single controller of the arena. It owns the roster (index 0 the human, then the
// bots), the game mode and state, the arena bounds and walls, the camera zoom, the start and end of
// every match, the conversion of score into coins and the connectivity probe. The class is split by
// concern: GameManager.cpp (start-up, state, events), GameManagerRoster.cpp, GameManagerMatch.cpp,
// GameManagerNet.cpp, GameManagerArena.cpp.

#include "common/GameContext.h"
#include "common/MatchModes.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "match/GameSettings.h"
#include "match/PlayerController.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Camera2D;
}  // namespace engine

class BotBrain;
class FollowCamera;

class GameManager : public engine::Component {
  public:
    using GameMode = ::GameMode;
    using GameState = ::GameState;

    /// `context` is the run's shared context; without one (tests of the controller alone) the
    /// controller keeps a context of its own.
    explicit GameManager(GameSettings settings = {}, GameContext* context = nullptr);
    ~GameManager() override;

    /// The first controller constructed (while it lives).
    static GameManager* instance();

    /// The run's shared context: events, services, audio.
    GameContext& context() const { return *context_; }

    static engine::Event<>& ActOnGameToMenue();
    static engine::Event<>& ActOnGameOver();

    // Scene values.
    int gameTime_Minute = 2;
    int gameTime_Second = 30;
    glm::vec2 areaRangeX{-30, 30};
    glm::vec2 areaRangeY{-30, 30};
    glm::vec2 defX{-30, 30};
    glm::vec2 defY{-30, 30};
    int joinSameServerCount = 0;
    int joinSameServerMaxCount = 2;
    int MaxNameLength = 12;
    int tagModeColorCount = 4;
    int ADiff = 3;
    std::string ffaModeLeaderboardID, teamModeLeaderboardID, androidURL;
    std::vector<engine::Color> inGameObjectColors;
    engine::Color teamModeRedColor, teamModeBlueColor;
    engine::Color tagModeRedColor, tagModeBlueColor, tagModeGreenColor, tagModePurpleColor;
    std::vector<std::string> gameMusic, menuMusic, killSounds;
    std::string levelUpSound;
    float baseCameraOrthographicSize = 10.0f;
    /// Whether the bots' difficulty follows the player's rank (else ADiff).
    static bool& isFuncSort();

    // Templates and scene links.
    engine::Template playerTemplate;
    /// Gives a bot its behaviour (set by the bot feature); without it bots get a brain that stands still.
    std::function<BotBrain&(engine::GameObject&)> botBrain;
    std::vector<engine::Template> skinTemplates;    // skin type k is element k - 1
    std::vector<engine::Template> weaponTemplates;  // indexed by WEAPONTYPE
    engine::WeakRef<PlayerController> playerInGame;
    engine::WeakRef<engine::GameObject> playersParent;
    engine::WeakRef<engine::GameObject> knivesParent;
    std::vector<engine::WeakRef<engine::GameObject>> Walls;  // left, right, bottom, top
    engine::WeakRef<engine::Camera2D> virtualCamera;
    /// The follow camera; its target is the human.
    engine::WeakRef<FollowCamera> camera;

    // Run-time state.
    GameMode lastGameMode = GameMode::Last;
    GameMode currentGameMode = GameMode::FFA;
    GameState currentGameState() const { return _gameState; }
    void SetCurrentGameState(GameState state);
    int playerCount = 0;
    std::vector<engine::WeakRef<PlayerController>> playerList;
    bool isNetWork = false;
    bool internetConnection = false;
    std::string url;
    double lastPauseTime = 0.0;  // real seconds since launch
    int aliveCount = 0;
    int SetCameraOrthographicSizeLtid = 0;
    int SetDefaultCameraOrthographicSizeLtid = 0;
    bool isSettingOrthographicSizeNow = false;

    // Start-up.
    void Initialize();
    void SpawnPlayer();

    // Roster.
    void ChangeGameMode();
    void ChangeAiNickname(PlayerController& ai);
    void SetAiDiff(PlayerController& ai);
    void SetRandomAiInfo(PlayerController& ai, int maxValue);
    void ResetXpFood();
    engine::Color TagColor(PlayerController::TagModeColor color) const;
    PlayerController* Human() const;
    std::vector<PlayerController*> Roster() const;
    /// The same into `out` (its storage reused).
    void RosterInto(std::vector<PlayerController*>& out) const;

    // A match.
    void StartGame();
    /// The FFA clock ran out: the roster leaves the arena and the match completes, once.
    void CheckTimeOut();
    void CheckPlayersCountOnDeath();
    /// Completes the running match: coins, stars, results. A second call in the same match does
    /// nothing, so a time-out after a last-alive finish (or two deaths ending together) never pays twice.
    void Success();
    /// True from the completion of the running match until the next one starts.
    bool MatchCompleted() const { return matchCompleted_; }
    /// 1 when the human leads the roster's ranking by score, else 0.
    int HumanFirstPlace() const;
    void CaculatCoinByScore();
    static int ScoreToCoin(int lastScore);
    void EndGame(int lastScore, int totalKills, float timeAlive, const std::string& murdererName);

    // Connectivity.
    bool CheckInternetConnection() const;
    void CheckInternetConnectionInGame();
    void FailedConnectionEndGame();
    void ConnectionLost();

    // Arena and camera.
    void SetDefaultMapSize();
    void ShrinkMap();
    void SetCameraOrthographicSize(float multiple);
    void SetDefaultCameraOrthographicSize();
    void SetCameraBaseOrthographicSize(float MultplTo);

    void PlaySound(const std::string& name) const;
    static std::string CutName(const std::string& text, int maxLength);
    const GameSettings& settings() const { return settings_; }

    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool focused) override;

  private:
    engine::Routine CheckNet();
    void PlaceWalls();
    void DeactivateRoster(bool cancelRespawns);
    /// A same-mode rejoin: every bot switched off or waiting to respawn plays again.
    void ReturnInactiveBots();
    void PlayRandom(const std::vector<std::string>& tracks) const;
    float LensSize() const;
    void SetLensSize(float size);

    GameSettings settings_;
    std::unique_ptr<GameContext> ownContext_;
    GameContext* context_ = nullptr;
    GameState _gameState = GameState::Menu;
    /// The running match was completed (time-out or last one alive): it pays once.
    bool matchCompleted_ = false;
};
