// PlayerController: score, level and the stats they give.

#include "engine/core/Log.h"
#include "match/AttributesManager.h"
#include "match/GameCfg.h"
#include "match/GameManager.h"
#include "match/PlayerController.h"
#include "shell/Singleton.h"

#include <algorithm>

namespace {
constexpr int kMaxScore = 999999;
constexpr int kMaxLevel = 10;
}  // namespace

// Moves the level before placing the bar, because SetCurLevel replaces both limits the bar is
// measured against. With limits 50 and 100, a score of 80 gives (80 - 50) / (100 - 50) = 0.6.
void PlayerController::SetCurrentScore(int value) {
    _curScore = value;
    // SetCurLevel stores 0 here when the level has no row; the table is then not searched.
    if (_curLevel <= kMaxLevel - 1 && UpToNextLevelNeedScore != 0 && value >= UpToNextLevelNeedScore) {
        int level = 1;
        if (const auto* rows = Singleton<GameCfg>::Instance().LevelCfg()) {
            for (const ::LevelCfg& row : *rows) {
                // The last row reached wins, so the rows must rise in Exp, and one large meal can
                // climb several levels. With Exp 50, 100 and 200 for levels 1 to 3, a score of 120
                // gives 1 + 2 = 3.
                if (row.Exp <= value)
                    level = 1 + row.Level;
            }
        }
        SetCurLevel(level);
    }
    if (_curLevel >= kMaxLevel) {
        SetSliderExpValueToNext(1.0f);
    } else if (UpToNextLevelNeedScore == SliderMinValue) {
        SetSliderExpValueToNext(0.0f);
    } else {
        SetSliderExpValueToNext(static_cast<float>(value - SliderMinValue) /
                                static_cast<float>(UpToNextLevelNeedScore - SliderMinValue));
    }
}

void PlayerController::SetCurLevel(int value) {
    value = std::min(value, kMaxLevel);
    // Level 0 passes even when repeated, so that its row and limits still get loaded.
    if (value == _curLevel && _curLevel != 0)
        return;
    // Compared before _curLevel changes. Reaching level 1 is no level-up: no sound, no event.
    const bool levelUp = value > _curLevel && value > 1;
    if (levelUp && playerType == PlayerType::Player) {
        if (GameManager* gm = GameManager::instance())
            gm->PlaySound(gm->levelUpSound);
    }
    _curLevel = value;
    GameCfg& cfg = Singleton<GameCfg>::Instance();
    curLevelATB = cfg.GetLevelCfg(value);
    UpToNextLevelNeedScore = curLevelATB ? curLevelATB->Exp : 0;
    SliderMinValue = cfg.GetLevelStartScore(value);
    RefreshLevelText();
    // Raised last, so that listeners find the new level, row and limits in place.
    if (levelUp)
        Context().events.levelUp.Raise(LevelUpEvent{*this, value});
}

void PlayerController::EatFood(int xp) {
    // One meal may carry the score past the cap; the next one clamps it.
    SetCurrentScore(_curScore < kMaxScore ? _curScore + xp : kMaxScore);
    CheckInfo();
}

// Works the stats out afresh from the settings, so repeated calls do not pile up bonuses. A dead
// character keeps its last stats, while the body scale is still applied.
void PlayerController::CheckInfo() {
    const bool human = playerType == PlayerType::Player;
    if (!isDeath) {
        maxScore = std::max(maxScore, _curScore);
        const float sizeAdd = curLevelATB ? curLevelATB->perSizeAdd : 0.0f;
        const float speedAdd = curLevelATB ? curLevelATB->perMoveSpeed : 0.0f;
        const float distanceAdd = curLevelATB ? curLevelATB->perAtkDistance : 0.0f;
        float size = settings_.defaultPlayerSize * (1.0f + sizeAdd);
        float speed = settings_.startMovementSpeed * (1.0f + speedAdd);
        float distance = 10.0f * (1.0f + distanceAdd);
        float flyTime = settings_.startKnifeFlyTime;
        if (human) {
            const AttributesManager& atb = Singleton<AttributesManager>::Instance();
            // The human's bonuses multiply those of the level: 0.2 from the level and 0.1 from
            // here give 1.2 * 1.1 = 1.32 times the base.
            speed *= 1.0f + atb.perAddMoveSpeed;
            size *= 1.0f + atb.perAddPlayerSize;
            flyTime = settings_.startKnifeFlyTime * (1.0f - atb.preFireFlyTime);
            // The human's range follows the weapon only, not the level.
            distance = 10.0f * (1.0f + atb.preAddAttackDistance);
        }
        // The limits apply after all bonuses; the fire distance has none.
        currentMovementSpeed = std::max(speed, settings_.minMovementSpeed);
        currentPlayerSize = std::min(size, settings_.maxPlayerSize);
        currentKnifeFlyTime = std::max(flyTime, settings_.minKnifeFlyTime);
        currentFireDistance = distance;
    }
    ApplyBodyScale();
    if (human) {
        Context().events.scoreChanged.Raise(ScoreEvent{*this, _curScore});
        if (GameManager* gm = GameManager::instance())
            gm->SetCameraBaseOrthographicSize(currentPlayerSize - 0.05f);
    }
}
