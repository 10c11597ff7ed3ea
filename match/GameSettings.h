#pragma once
// GameSettings: the match controller's scene values (scene data "Match"): clock, arena bounds, rejoin
// limit, name length, tag colours, palettes, leaderboard ids, camera base, sound lists and the
// stored-settings password and salt.

#include "engine/json/JsonFields.h"
#include "match/CharacterSettings.h"

#include <string>
#include <vector>

struct SkinTemplateSettings {
    std::string image;                       // logical image path of the body
    std::vector<float> hand{0.45f, -0.05f};  // the hand anchor, in body units
    RB_JSON_FIELDS(image, hand)
};

struct WeaponTemplateSettings {
    int type = 0;
    std::string image;
    std::vector<float> size{0.2f, 0.6f};  // drawn size in world units
    float triggerRadius = 0.2f;
    RB_JSON_FIELDS(type, image, size, triggerRadius)
};

struct GameSettings {
    int gameTime_Minute = 2;
    int gameTime_Second = 30;
    std::vector<float> areaRangeX{-30.0f, 30.0f};
    std::vector<float> areaRangeY{-30.0f, 30.0f};
    int joinSameServerMaxCount = 2;
    int MaxNameLength = 12;
    int tagModeColorCount = 4;
    int ADiff = 3;
    float baseCameraOrthographicSize = 10.0f;
    float wallThickness = 2.0f;
    std::string settingsPassword;
    std::string settingsSalt;
    std::string ffaModeLeaderboardID = "leaderboard_ffa_game_mode_high_score";
    std::string teamModeLeaderboardID = "leaderboard_teams_game_mode_high_score";
    std::string androidURL;
    std::vector<std::vector<float>> inGameObjectColors;
    std::vector<float> teamModeRedColor{0.93f, 0.3f, 0.3f, 1.0f};
    std::vector<float> teamModeBlueColor{0.3f, 0.55f, 0.95f, 1.0f};
    std::vector<float> tagModeRedColor{0.93f, 0.3f, 0.3f, 1.0f};
    std::vector<float> tagModeBlueColor{0.3f, 0.55f, 0.95f, 1.0f};
    std::vector<float> tagModeGreenColor{0.35f, 0.8f, 0.4f, 1.0f};
    std::vector<float> tagModePurpleColor{0.65f, 0.4f, 0.9f, 1.0f};
    std::vector<std::string> gameMusic{"MatchMusicA", "MatchMusicB"};
    std::vector<std::string> menuMusic{"MenuMusic"};
    std::vector<std::string> killSounds{"Kill1", "Kill2", "Kill3", "Kill4", "Kill5"};
    std::string levelUpSound = "Upgrade";
    /// Obstacles inside the arena: (x, y, width, height) each; characters are pushed out of them.
    std::vector<std::vector<float>> wallAreas;
    CharacterSettings character;
    std::vector<SkinTemplateSettings> skins;
    std::vector<WeaponTemplateSettings> weapons;

    RB_JSON_FIELDS(gameTime_Minute, gameTime_Second, areaRangeX, areaRangeY, joinSameServerMaxCount,
                   MaxNameLength, tagModeColorCount, ADiff, baseCameraOrthographicSize, wallThickness,
                   settingsPassword, settingsSalt, ffaModeLeaderboardID, teamModeLeaderboardID, androidURL,
                   inGameObjectColors, teamModeRedColor, teamModeBlueColor, tagModeRedColor, tagModeBlueColor,
                   tagModeGreenColor, tagModePurpleColor, gameMusic, menuMusic, killSounds, levelUpSound,
                   character, skins, weapons)
};
