// GameManager: starting, completing and leaving a match, and the coins it pays.

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "match/GameCfg.h"
#include "match/GameManager.h"
#include "match/MatchRules.h"
#include "profile/UserData.h"
#include "shell/Singleton.h"

#include <cmath>
#include <string>

namespace {
constexpr const char* kGameTimesKey = "CUR_GAME_TIMES";
constexpr const char* kFfaHighScoreKey = "FFAGameModeHighScore1";
constexpr const char* kTeamsHighScoreKey = "TeamsGameModeHighScore1";

// The table's factors are short decimals (1.65, 1.8) that a float holds just below their value:
// taken as whole ten-thousandths first, 1.65 x 20 gives 33 and 1.8 x 5 gives 9, as a player reckons.
int ApplyRankMultiplier(float multiplier, int coins) {
    const long long scaled = std::llround(static_cast<double>(multiplier) * 10000.0);
    const long long product = scaled * coins;
    const long long whole = product / 10000;
    return static_cast<int>(product % 10000 < 0 ? whole - 1 : whole);
}
}  // namespace

void GameManager::StartGame() {
    matchCompleted_ = false;
    SetCurrentGameState(GameState::Game);

    // Rejoining the same "server" keeps the bots as they were, up to the limit.
    GameMode candidate = lastGameMode;
    if (joinSameServerCount >= joinSameServerMaxCount) {
        lastGameMode = GameMode::Last;
        candidate = GameMode::Last;
    }
    const bool rejoin = candidate == currentGameMode;
    const bool ffa = currentGameMode == GameMode::FFA;
    // The menu hides, the interface shows and the food field fills before the roster is dealt.
    context_->events.matchStart.Raise(
        MatchStartEvent{currentGameMode, rejoin, ffa ? gameTime_Minute : 0, ffa ? gameTime_Second : 0});
    if (!rejoin) {
        ChangeGameMode();
        joinSameServerCount = 0;
    } else {
        if (currentGameMode != GameMode::Tag)
            ++joinSameServerCount;
        ReturnInactiveBots();
    }
    lastGameMode = currentGameMode;

    if (PlayerController* human = Human()) {
        human->gameObject().SetActive(true);
        human->Initialize(false, false);
    }
    lastPauseTime = engine::Time::RealtimeSinceStartup();
    CancelInvoke("CheckInternetConnectionInGame");
    InvokeRepeating("CheckInternetConnectionInGame", 5.0f, 5.0f, [this] { CheckInternetConnectionInGame(); });
    const int times = engine::PlayerPrefs::GetInt(kGameTimesKey, 0) + 1;
    engine::PlayerPrefs::SetInt(kGameTimesKey, times);
    context_->services.platform->LevelStart(std::to_string(times));
}

void GameManager::ReturnInactiveBots() {
    // A rejoin keeps the bots as they were, but all of them play: a time-out switched every one off
    // and a leave can come while some wait to respawn. They come back at a spawn point with their
    // score; names, difficulty and colours are untouched.
    for (PlayerController* p : Roster()) {
        if (p->playerType != PlayerController::PlayerType::AI)
            continue;
        if (p->gameObject().activeSelf() && !p->isDeath)
            continue;
        const int score = p->currentScore();
        p->CancelInvoke("AiSpawnAgain");
        p->gameObject().SetActive(true);
        p->Initialize(false, false);
        p->SetCurrentScore(score);
        p->CheckInfo();
    }
}

void GameManager::DeactivateRoster(bool cancelRespawns) {
    for (PlayerController* p : Roster()) {
        p->gameObject().SetActive(false);
        if (cancelRespawns)
            p->CancelInvoke("AiSpawnAgain");
    }
}

void GameManager::CheckTimeOut() {
    if (currentGameMode != GameMode::FFA || matchCompleted_)
        return;
    DeactivateRoster(true);
    Success();
}

void GameManager::CheckPlayersCountOnDeath() {
    if (currentGameMode != GameMode::FFA)
        return;
    int alive = 0;
    for (PlayerController* p : Roster())
        alive += p->isDeath ? 0 : 1;
    if (alive > 1)
        return;
    if (PlayerController* human = Human(); human && !human->isDeath)
        Success();
    DeactivateRoster(false);
}

int GameManager::HumanFirstPlace() const {
    const std::vector<PlayerController*> roster = Roster();
    std::vector<int> scores;
    scores.reserve(roster.size());
    for (const PlayerController* p : roster)
        scores.push_back(p->currentScore());
    const std::vector<int> order = MatchRules::RankByScore(scores);
    return !order.empty() && roster[static_cast<std::size_t>(order.front())] == Human() ? 1 : 0;
}

void GameManager::Success() {
    if (matchCompleted_)
        return;
    matchCompleted_ = true;
    MatchServices& services = context_->services;
    PlayerController* human = Human();
    if (currentGameMode == GameMode::FFA && human) {
        // The stored best only ever rises; the service keeps its own best, so it hears every score.
        if (engine::PlayerPrefs::GetInt(kFfaHighScoreKey, 0) < human->currentScore())
            engine::PlayerPrefs::SetInt(kFfaHighScoreKey, human->currentScore());
        services.platform->ReportScore(ffaModeLeaderboardID, human->currentScore());
        CaculatCoinByScore();
        Zanth::UserData& profile = Zanth::UserData::Instance();
        profile.AddCoins(human->GetCoins, true, false);
        profile.AddRankUpgradeStar(human->killCounter / 3);
        // The results panel opens and the task ladders count the kills and a first place.
        context_->events.matchOver.Raise(
            MatchOverEvent{currentGameMode, HumanFirstPlace(), human->killCounter, human->GetCoins});
    }
    services.platform->Haptic("success");
    ActOnGameOver().Raise();
    context_->events.gameOver.Raise();
    services.platform->LevelFinish(std::to_string(engine::PlayerPrefs::GetInt(kGameTimesKey, 1)));
    services.ads->ShowWeightInterstitialAd(1);
}

int GameManager::ScoreToCoin(int lastScore) {
    return MatchRules::ScoreToCoin(lastScore);
}

void GameManager::CaculatCoinByScore() {
    const std::vector<PlayerController*> roster = Roster();
    std::vector<int> scores;
    scores.reserve(roster.size());
    for (PlayerController* p : roster)
        scores.push_back(p->currentScore());
    const std::vector<int> order = MatchRules::RankByScore(scores);
    GameCfg& cfg = Singleton<GameCfg>::Instance();
    for (std::size_t place = 0; place < order.size(); ++place) {
        PlayerController& p = *roster[static_cast<std::size_t>(order[place])];
        int coins = ScoreToCoin(p.currentScore());
        if (place == 0)
            coins = MatchRules::FirstPlaceCoins(coins);
        if (const auto multiplier = cfg.GetCoinMultiplier(p.Rank))
            coins = ApplyRankMultiplier(*multiplier, coins);
        p.GetCoins = coins;
    }
}

void GameManager::EndGame(int lastScore, int totalKills, float timeAlive, const std::string& murdererName) {
    MatchServices& services = context_->services;
    const bool teams = currentGameMode == GameMode::Teams;
    const char* key = teams ? kTeamsHighScoreKey : kFfaHighScoreKey;
    if (engine::PlayerPrefs::GetInt(key, 0) < lastScore) {
        engine::PlayerPrefs::SetInt(key, lastScore);
        services.platform->ReportScore(teams ? teamModeLeaderboardID : ffaModeLeaderboardID, lastScore);
    }
    // The interface stops its scoreboard and hides; the menu shows on the state change.
    context_->events.matchLeft.Raise(
        MatchLeftEvent{currentGameMode, lastScore, totalKills, timeAlive, murdererName});
    SetCurrentGameState(GameState::Menu);
    CancelInvoke("CheckInternetConnectionInGame");
    CancelInvoke("FailedConnectionEndGame");
    if (timeAlive > 15.0f && timeAlive < 700.0f) {
        services.ads->CheckAdProperties(0);
    } else if (timeAlive > 700.0f) {
        services.ads->CheckAdProperties(1);
    }
    if (engine::PlayerPrefs::GetInt("PopupRated", 0) == 0 && engine::Time::RealtimeSinceStartup() > 75.0) {
        context_->events.rateUsRequested.Raise();
    }
    CancelInvoke("ShrinkMap");
    SetDefaultMapSize();
}
