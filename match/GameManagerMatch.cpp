// GameManager: starting, completing and leaving a match, and the coins it pays.

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "match/GameCfg.h"
#include "match/GameManager.h"
#include "match/MatchRules.h"
#include "match/MatchServices.h"
#include "profile/UserData.h"
#include "shell/Singleton.h"

#include <cmath>
#include <string>

namespace {
constexpr const char* kGameTimesKey = "CUR_GAME_TIMES";
constexpr const char* kFfaHighScoreKey = "FFAGameModeHighScore1";
constexpr const char* kTeamsHighScoreKey = "TeamsGameModeHighScore1";
}  // namespace

void GameManager::StartGame() {
    MatchServices& services = MatchServices::Get();
    SetCurrentGameState(GameState::Game);
    CallHook(services.menu.hide);
    CallHook(services.hud.show);
    CallHook(services.hud.initialize);
    CallHook(services.progress.farmInitialize);

    // Rejoining the same "server" keeps the bots as they were, up to the limit.
    GameMode candidate = lastGameMode;
    if (joinSameServerCount >= joinSameServerMaxCount) {
        lastGameMode = GameMode::Last;
        candidate = GameMode::Last;
    }
    if (candidate != currentGameMode) {
        ChangeGameMode();
        joinSameServerCount = 0;
    } else if (currentGameMode != GameMode::Tag) {
        ++joinSameServerCount;
    }
    lastGameMode = currentGameMode;

    if (PlayerController* human = Human()) {
        human->gameObject().SetActive(true);
        human->Initialize(false, false);
    }
    lastPauseTime = engine::Time::RealtimeSinceStartup();
    CancelInvoke("CheckInternetConnectionInGame");
    InvokeRepeating("CheckInternetConnectionInGame", 5.0f, 5.0f, [this] { CheckInternetConnectionInGame(); });
    if (currentGameMode == GameMode::FFA)
        CallHook(services.hud.recordBattleTime, gameTime_Minute, gameTime_Second);
    const int times = engine::PlayerPrefs::GetInt(kGameTimesKey, 0) + 1;
    engine::PlayerPrefs::SetInt(kGameTimesKey, times);
    CallHook(services.services.levelStart, std::to_string(times));
}

void GameManager::DeactivateRoster(bool cancelRespawns) {
    for (PlayerController* p : Roster()) {
        p->gameObject().SetActive(false);
        if (cancelRespawns)
            p->CancelInvoke("AiSpawnAgain");
    }
}

void GameManager::CheckTimeOut() {
    if (currentGameMode != GameMode::FFA)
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

void GameManager::Success() {
    MatchServices& services = MatchServices::Get();
    PlayerController* human = Human();
    if (currentGameMode == GameMode::FFA && human) {
        engine::PlayerPrefs::SetInt(kFfaHighScoreKey, human->currentScore());
        CallHook(services.services.reportScore, ffaModeLeaderboardID, human->currentScore());
        CaculatCoinByScore();
        Zanth::UserData& profile = Zanth::UserData::Instance();
        profile.AddCoins(human->GetCoins, true, false);
        profile.AddRankUpgradeStar(human->killCounter / 3);
        const int firstPlace = AskHook(services.hud.showSuccessPanel, 0);
        CallHook(services.progress.setTaskDataProgress, human->killCounter, firstPlace);
    }
    CallHook(services.services.haptic, std::string("success"));
    ActOnGameOver().Raise();
    CallHook(services.services.levelFinish, std::to_string(engine::PlayerPrefs::GetInt(kGameTimesKey, 1)));
    CallHook(services.ads.showWeightInterstitialAd, 1);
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
        if (const auto multiplier = cfg.GetCoinMultiplier(p.Rank)) {
            coins = static_cast<int>(std::floor(static_cast<double>(*multiplier) * coins));
        }
        p.GetCoins = coins;
    }
}

void GameManager::EndGame(int lastScore, int /*totalKills*/, float timeAlive,
                          const std::string& /*murdererName*/) {
    MatchServices& services = MatchServices::Get();
    const bool teams = currentGameMode == GameMode::Teams;
    const char* key = teams ? kTeamsHighScoreKey : kFfaHighScoreKey;
    if (engine::PlayerPrefs::GetInt(key, 0) < lastScore) {
        engine::PlayerPrefs::SetInt(key, lastScore);
        CallHook(services.services.reportScore, teams ? teamModeLeaderboardID : ffaModeLeaderboardID,
                 lastScore);
    }
    if (services.hud.noShowStatisticPanelOut) {
        services.hud.noShowStatisticPanelOut();
    } else {
        // Without the in-match interface the way back to the menu is the controller's own.
        SetCurrentGameState(GameState::Menu);
        CallHook(services.hud.hide);
        CallHook(services.menu.show);
        CallHook(services.menu.initialize);
    }
    CancelInvoke("CheckInternetConnectionInGame");
    CancelInvoke("FailedConnectionEndGame");
    if (timeAlive > 15.0f && timeAlive < 700.0f) {
        CallHook(services.ads.checkAdProperties, 0);
    } else if (timeAlive > 700.0f) {
        CallHook(services.ads.checkAdProperties, 1);
    }
    if (engine::PlayerPrefs::GetInt("PopupRated", 0) == 0 && engine::Time::RealtimeSinceStartup() > 75.0) {
        CallHook(services.menu.requestRateUsPanel);
    }
    CancelInvoke("ShrinkMap");
    SetDefaultMapSize();
}
