#pragma once
// PlatformSettings: the platform services' scene values (scene data "Platform"): each haptic kind's
// rumble, how often waiting game-services reports are tried again, and how many rows the leaderboard
// screen shows.

#include "engine/json/JsonFields.h"

struct RumbleSetting {
    float strength = 0.5f;
    float seconds = 0.15f;
    RB_JSON_FIELDS(strength, seconds)
};

struct PlatformSettings {
    RumbleSetting Selection{0.2f, 0.05f};
    RumbleSetting Success{0.8f, 0.4f};
    RumbleSetting Warning{0.5f, 0.2f};
    RumbleSetting Failure{0.7f, 0.3f};
    RumbleSetting LightImpact{0.3f, 0.08f};
    RumbleSetting MediumImpact{0.5f, 0.15f};
    RumbleSetting HeavyImpact{0.9f, 0.25f};
    float retrySeconds = 60.0f;
    int leaderboardRows = 10;

    /// The scene data, or these values when it is missing or does not fit (logged).
    static const PlatformSettings& Get();
    /// Reads the scene data again on the next Get (tests).
    static void ResetForTests();

    RB_JSON_FIELDS(Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, retrySeconds,
                   leaderboardRows)
};
