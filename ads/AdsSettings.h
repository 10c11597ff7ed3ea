#pragma once
// AdsSettings: the editor values of the ad layer (assets/Scene/Ads.json): how long each full-screen ad
// counts down, the banner's place, the simulated mode, the SDK's placement ids and the coins of the
// statistics panel's video.

#include "engine/core/Color.h"
#include "engine/json/JsonFields.h"

#include <string>

struct AdsSettings {
    float interstitialSeconds = 5.0f;
    float rewardedSeconds = 15.0f;
    int overlayCanvasOrder = 90;
    int bannerCanvasOrder = 40;
    float bannerHeight = 130.0f;
    int bannerAdPosition = 1;
    bool isShowBannerOnAppStartUp = true;
    float showInterstitialDelay = 2.0f;
    bool isTestAd = false;
    std::string sdkInterstitialAndroidAdUnitID = "desktop-interstitial";
    std::string sdkRewardedVideoAndroidAdUnitID = "desktop-rewarded";
    engine::Color backdrop{0.03f, 0.05f, 0.1f, 0.94f};
    engine::Color accent{0.98f, 0.78f, 0.25f, 1.0f};
    engine::Color stripColor{0.08f, 0.12f, 0.2f, 0.96f};
    /// Frames per second of the banner animations in the overlay and the strip.
    int gifFramesPerSecond = 21;

    RB_JSON_FIELDS(interstitialSeconds, rewardedSeconds, overlayCanvasOrder, bannerCanvasOrder, bannerHeight,
                   bannerAdPosition, isShowBannerOnAppStartUp, showInterstitialDelay, isTestAd,
                   sdkInterstitialAndroidAdUnitID, sdkRewardedVideoAndroidAdUnitID, backdrop, accent,
                   stripColor, gifFramesPerSecond)

    /// The scene data, or the values above (logged) when it is missing or does not fit.
    static AdsSettings Load();
};
