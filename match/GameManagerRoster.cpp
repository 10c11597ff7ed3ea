// GameManager: the roster and how it is re-rolled for a mode.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Network.h"
#include "engine/storage/PlayerPrefs.h"
#include "match/BotBrain.h"
#include "match/FollowCamera.h"
#include "match/GameManager.h"
#include "match/MatchRules.h"
#include "match/NickNameList.h"
#include "match/XpFood.h"
#include "profile/UserData.h"
#include "shell/Singleton.h"
#include "shell/UtilsMethod.h"

void GameManager::Initialize() {
    if (engine::PlayerPrefs::GetInt("FirstInit1", 0) == 0)
        engine::PlayerPrefs::SetInt("FirstInit1", 1);
    SpawnPlayer();
    // A snapshot of the device's reachability and the latest probe answer; later probes change
    // isNetWork but not this value.
    internetConnection = engine::Network::Reachability() && isNetWork;
}

// Builds the roster with the human first. playerCount includes the human, so a roll of 6 asks for
// 5 bots. The list is emptied first, so when no human is found it stays empty although playerCount
// has been rolled.
void GameManager::SpawnPlayer() {
    playerCount = UtilsMethod::GetPeakFallRandom(4, 8);
    playerList.clear();
    PlayerController* human = playerInGame.Get();
    if (!human) {
        engine::Log::Error("GameManager: no player character in the scene");
        return;
    }
    human->playerType = PlayerController::PlayerType::Player;
    human->gameObject().SetName("Player");
    human->playerIndex = 0;
    if (FollowCamera* follow = camera.Get())
        follow->target = &human->gameObject();
    playerList.emplace_back(human);
    // Without a template the human plays alone; the roster is then shorter than playerCount.
    if (!playerTemplate)
        return;
    for (int i = 1; i < playerCount; ++i) {
        engine::GameObject& copy = scene().Instantiate(playerTemplate, playersParent.Get());
        copy.transform().SetPosition(glm::vec3(0.0f));
        copy.SetName("AI");
        // Bots wait switched off until ChangeGameMode gives them a name and turns them on.
        copy.SetActive(false);
        PlayerController* bot = copy.GetComponent<PlayerController>();
        // A copy without a controller stays out of the roster, so its number is skipped and later
        // bots have a playerIndex above their place in the list.
        if (!bot)
            continue;
        bot->playerType = PlayerController::PlayerType::AI;
        // A brain already on the template wins, then the botBrain hook, then the plain BotBrain.
        // Body and brain are linked both ways below, since SetAiDiff reaches the brain through
        // aiController.
        BotBrain* ai = copy.GetComponent<BotBrain>();
        if (!ai)
            ai = botBrain ? &botBrain(copy) : &copy.AddComponent<BotBrain>();
        ai->player = bot;
        bot->aiController = ai;
        bot->playerIndex = i;
        playerList.emplace_back(bot);
    }
}

void GameManager::ChangeAiNickname(PlayerController& ai) {
    const auto& names = NickNameList::nameList();
    // A roll of 0.05 or less, or an empty name list, gives the plain name "Player".
    if (engine::Random::value() > 0.05f && !names.empty()) {
        // The pick is used directly as an index, so this relies on Range leaving out its upper
        // bound.
        const auto pick = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(names.size())));
        ai.name = CutName(names[pick], MaxNameLength);
    } else {
        ai.name = "Player";
    }
}

// Brain and displayed rank come from one difficulty, so they agree. The rank also selects the
// bot's coin multiplier in CaculatCoinByScore. A bot without a brain still gets its rank.
void GameManager::SetAiDiff(PlayerController& ai) {
    int difficulty = ADiff;
    if (isFuncSort()) {
        const int rank = Zanth::UserData::Instance().SelfData().RankLevel;
        const int a = engine::Random::Range(-1, 2);
        const float r1 = engine::Random::value();
        const float r2 = engine::Random::value();
        difficulty = MatchRules::BotDifficulty(rank, a, r1, r2);
    }
    if (BotBrain* controller = ai.aiController.Get())
        controller->diffIdx = difficulty;
    ai.Rank = MatchRules::DisplayedRank(difficulty);
}

void GameManager::SetRandomAiInfo(PlayerController& ai, int /*maxValue*/) {
    ai.SetCurrentScore(0);
    ai.CheckInfo();
}

// Empties and switches off the food held by each roster member. The lists keep their entries, and
// pieces that no longer exist are skipped.
void GameManager::ResetXpFood() {
    for (PlayerController* p : Roster()) {
        for (auto& food : p->myXpFoods) {
            engine::GameObject* o = food.Get();
            if (!o)
                continue;
            if (XpFood* piece = o->GetComponent<XpFood>())
                piece->xpValue = 0;
            o->SetActive(false);
        }
    }
}

// Deals a new roster state for the current mode. Colours are dealt before the bots are set up, so
// Initialize runs with them in place; the human gets a colour here too, and StartGame initializes
// it afterwards.
void GameManager::ChangeGameMode() {
    context_->events.rosterChanged.Raise();
    ResetXpFood();
    const std::vector<PlayerController*> roster = Roster();
    // The bot is off while its name and difficulty change, and isChangeMode is set before
    // Initialize. The score is cleared last, unlike in ReturnInactiveBots, which puts the old
    // score back after Initialize.
    auto setUpBot = [&](PlayerController& bot, bool withDifficulty) {
        bot.gameObject().SetActive(false);
        ChangeAiNickname(bot);
        if (withDifficulty)
            SetAiDiff(bot);
        bot.gameObject().SetActive(true);
        bot.isChangeMode = true;
        bot.Initialize(false, false);
        SetRandomAiInfo(bot, 0);
    };
    switch (currentGameMode) {
        case GameMode::Teams: {
            // Needs one answer per roster member, because the loop below indexes the result by
            // roster position.
            const auto red = MatchRules::TeamIsRed(static_cast<int>(roster.size()), engine::Random::value());
            for (std::size_t i = 0; i < roster.size(); ++i) {
                roster[i]->currentTeamModeColor =
                    red[i] ? PlayerController::TeamModeColor::Red : PlayerController::TeamModeColor::Blue;
            }
            break;
        }
        case GameMode::Tag: {
            std::vector<std::string> errors;
            // The random source is passed in, and problems come back as text in errors. They are
            // logged after the colours are assigned and do not stop the deal.
            const auto colors = MatchRules::TagColors(
                static_cast<int>(roster.size()), tagModeColorCount,
                [](int n) { return engine::Random::Range(0, n); }, errors);
            for (std::size_t i = 0; i < roster.size(); ++i) {
                roster[i]->temporaryTagModeColor = static_cast<PlayerController::TagModeColor>(colors[i]);
            }
            for (const std::string& line : errors)
                engine::Log::Error("{}", line);
            break;
        }
        default:
            break;
    }
    // Difficulty and rank are rolled in FFA only; in the other modes a bot keeps those it had.
    const bool ffa = currentGameMode == GameMode::FFA;
    for (PlayerController* p : roster) {
        if (p->playerType == PlayerController::PlayerType::AI)
            setUpBot(*p, ffa);
    }
}
