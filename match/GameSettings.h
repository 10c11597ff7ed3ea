#pragma once
// GameSettings: the match controller's scene values (scene data "Match"): clock, arena bounds, rejoin
// limit, name length, tag colours, palettes, leaderboard ids, camera base, sound lists and the
// stored-settings password and salt.

#include "engine/core/Color.h"
#include "engine/json/JsonFields.h"
#include "match/CharacterSettings.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

struct SkinTemplateSettings {
    std::string image;              // logical image path of the body
    glm::vec2 hand{0.46f, -0.08f};  // the hand anchor, in body units
    RB_JSON_FIELDS(image, hand)
};

struct WeaponTemplateSettings {
    int type = 0;
    std::string image;
    glm::vec2 size{0.2f, 0.6f};  // drawn size in world units
    float triggerRadius = 0.2f;
    /// The effect played where it hits (FxType number, -1 for none: it passes through characters).
    int fx_OnHitPlayer = -1;
    float explosionStayTime = 1.0f;
    /// The first flight's time-out; later ones take the previous flight's time.
    float deathAutoTime = 1.0f;
    /// The effect laid along the throw at launch (windmill), -1 for none.
    int fx_OnLaunchPlayer = -1;
    RB_JSON_FIELDS(type, image, size, triggerRadius, fx_OnHitPlayer, explosionStayTime, deathAutoTime,
                   fx_OnLaunchPlayer)
};

struct GameSettings {
    int gameTime_Minute = 2;
    int gameTime_Second = 30;
    glm::vec2 areaRangeX{-30.0f, 30.0f};
    glm::vec2 areaRangeY{-30.0f, 30.0f};
    int joinSameServerMaxCount = 2;
    int MaxNameLength = 12;
    int tagModeColorCount = 4;
    int ADiff = 3;
    float baseCameraOrthographicSize = 10.0f;
    float wallThickness = 2.0f;
    std::string settingsPassword;
    std::string settingsSalt;
    std::string ffaModeLeaderboardID = "leaderboard_ffa_game_mode_high_score";
    std::string teamModeLeaderboardID = "leaderboard_team_game_mode_high_score";
    std::string androidURL;
    std::vector<engine::Color> inGameObjectColors;
    engine::Color teamModeRedColor{0.93f, 0.3f, 0.3f, 1.0f};
    engine::Color teamModeBlueColor{0.3f, 0.55f, 0.95f, 1.0f};
    engine::Color tagModeRedColor{0.93f, 0.3f, 0.3f, 1.0f};
    engine::Color tagModeBlueColor{0.3f, 0.55f, 0.95f, 1.0f};
    engine::Color tagModeGreenColor{0.35f, 0.8f, 0.4f, 1.0f};
    engine::Color tagModePurpleColor{0.65f, 0.4f, 0.9f, 1.0f};
    std::vector<std::string> gameMusic{"MatchMusicA", "MatchMusicB"};
    std::vector<std::string> menuMusic{"MenuMusic"};
    std::vector<std::string> killSounds{"Kill1", "Kill2", "Kill3", "Kill4", "Kill5"};
    std::string levelUpSound = "Upgrade";
    /// Obstacles inside the arena: (x, y, width, height) each; characters are pushed out of them.
    std::vector<glm::vec4> wallAreas;
    CharacterSettings character;
    std::vector<SkinTemplateSettings> skins;
    std::vector<WeaponTemplateSettings> weapons;

    RB_JSON_FIELDS(gameTime_Minute, gameTime_Second, areaRangeX, areaRangeY, joinSameServerMaxCount,
                   MaxNameLength, tagModeColorCount, ADiff, baseCameraOrthographicSize, wallThickness,
                   settingsPassword, settingsSalt, ffaModeLeaderboardID, teamModeLeaderboardID, androidURL,
                   inGameObjectColors, teamModeRedColor, teamModeBlueColor, tagModeRedColor, tagModeBlueColor,
                   tagModeGreenColor, tagModePurpleColor, gameMusic, menuMusic, killSounds, levelUpSound,
                   wallAreas, character, skins, weapons)
};
