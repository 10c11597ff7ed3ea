#pragma once
// HudSettings: the scene values of the in-match interface, the results panel and the pause and
// statistics panels (scene data "Hud"): row counts, colours, timings, the controls' rest places, the
// icons by skill, weather and rank, and the sounds. Colours and vectors are lists of numbers.

#include "engine/core/Color.h"
#include "engine/json/JsonFields.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

struct HudSettings {
    int scoreBarCount = 6;
    float scoreBoardFirstDelay = 0.1f;
    float scoreBoardPeriod = 1.25f;
    engine::Color scoreBoardDefaultColor{0.06f, 0.08f, 0.12f, 0.62f};
    engine::Color scoreBoardRedColor{0.86f, 0.28f, 0.28f, 0.85f};
    engine::Color scoreBoardBlueColor{0.26f, 0.5f, 0.92f, 0.85f};
    engine::Color scoreBoardGreenColor{0.3f, 0.72f, 0.36f, 0.85f};
    engine::Color scoreBoardPurpleColor{0.6f, 0.36f, 0.86f, 0.85f};
    /// Rank text of the human's row and of the bots' rows.
    engine::Color humanRankColor{0.45f, 1.0f, 0.45f, 1.0f};
    engine::Color botRankColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color flashDamageColour{0.9f, 0.05f, 0.05f, 0.45f};
    float flashSpeed = 5.0f;
    float bloodSeconds = 0.5f;
    float noticeSeconds = 2.0f;
    /// Where the panels rest while hidden (canvas units above the centre).
    float panelHiddenY = 1080.0f;
    /// Rest places of the controls, from the lower right corner of the screen.
    glm::vec2 fireButtonPos{-210.0f, 250.0f};
    glm::vec2 speedButtonPos{-455.0f, 140.0f};
    glm::vec2 skillIconPos{-455.0f, 360.0f};
    std::string timeWarningSound = "HaveNoTime";
    std::string successSound = "Success";
    std::string buttonSound = "Button";
    /// Icons by ActiveSkillType (None: the plain throw), PasstiveSkillType and weather EffectType.
    std::vector<std::string> activeSkillIcos{"UI/icon_knife", "UI/skill_addatk", "UI/skill_frozen"};
    std::vector<std::string> passtiveskillIcos{"", "UI/skill_shield", "UI/skill_range", "UI/skill_sucker"};
    std::vector<std::string> passtiveEffectIcos{"", "UI/weather_dark", "UI/weather_fog", "UI/weather_hail"};
    /// Rank badges by rank - 1, and the medals of the first three places.
    std::vector<std::string> rankBadges{"UI/rank1", "UI/rank2", "UI/rank3", "UI/rank4",
                                        "UI/rank5", "UI/rank6", "UI/rank7", "UI/rank8"};
    std::vector<std::string> rankingSpriteThree{"UI/medal1", "UI/medal2", "UI/medal3"};
    /// Rows of the results list (the roster has at most eight characters).
    int rankRowCount = 8;
    /// The arena's tint over the floor: its fill, and its outline's colour, width and distance from
    /// the arena's edge (world units).
    engine::Color arenaTintColor{1.0f, 1.0f, 1.0f, 0.06f};
    engine::Color arenaOutlineColor{1.0f, 1.0f, 1.0f, 0.25f};
    float arenaOutlineWidth = 0.75f;
    float arenaOutlineInset = 0.125f;

    RB_JSON_FIELDS(scoreBarCount, scoreBoardFirstDelay, scoreBoardPeriod, scoreBoardDefaultColor,
                   scoreBoardRedColor, scoreBoardBlueColor, scoreBoardGreenColor, scoreBoardPurpleColor,
                   humanRankColor, botRankColor, flashDamageColour, flashSpeed, bloodSeconds, noticeSeconds,
                   panelHiddenY, fireButtonPos, speedButtonPos, skillIconPos, timeWarningSound, successSound,
                   buttonSound, activeSkillIcos, passtiveskillIcos, passtiveEffectIcos, rankBadges,
                   rankingSpriteThree, rankRowCount, arenaTintColor, arenaOutlineColor, arenaOutlineWidth,
                   arenaOutlineInset)

    /// The shipped values (scene data "Hud"); the built-in ones, with an error line, when the file does
    /// not fit.
    static HudSettings Load();
};
