#pragma once
// RewardsSettings: the scene values of the rating prompt, the gift-box pop-up and the free-coin card
// (scene data "Rewards"). The timings are the feel of the pop-ups; the free-coin card's coins are
// what one watched video is worth.

#include "engine/json/JsonFields.h"

struct RatePanelSettings {
    float popSeconds = 0.12f;
    float popFromScale = 0.5f;
    int starCount = 5;

    RB_JSON_FIELDS(popSeconds, popFromScale, starCount)
};

struct RewardPopupSettings {
    float shakeSeconds = 2.0f;
    float shakeStepSeconds = 0.07f;
    float shakeAngle = 10.0f;
    float shakeScaleMin = 0.9f;
    float shakeScaleMax = 1.3f;
    float burstSeconds = 0.15f;
    float burstReferenceSeconds = 0.2f;
    float burstScale = 20.0f;
    float countStepSeconds = 0.03f;
    float beforeCongratsSeconds = 0.2f;
    float closableAfterSeconds = 3.0f;
    float afterDoubleSeconds = 0.2f;
    float sunburstDegreesPerSecond = 40.0f;

    RB_JSON_FIELDS(shakeSeconds, shakeStepSeconds, shakeAngle, shakeScaleMin, shakeScaleMax, burstSeconds,
                   burstReferenceSeconds, burstScale, countStepSeconds, beforeCongratsSeconds,
                   closableAfterSeconds, afterDoubleSeconds, sunburstDegreesPerSecond)
};

struct FreeCoinSettings {
    int videoCoins = 60;
    float checkDelaySeconds = 0.5f;
    float checkPeriodSeconds = 0.5f;

    RB_JSON_FIELDS(videoCoins, checkDelaySeconds, checkPeriodSeconds)
};

struct RewardsSettings {
    RatePanelSettings rate;
    RewardPopupSettings reward;
    FreeCoinSettings freeCoin;

    /// The scene data, or these values when it is missing or does not fit (logged).
    static RewardsSettings Load();

    RB_JSON_FIELDS(rate, reward, freeCoin)
};
