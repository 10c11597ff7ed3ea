#pragma once
// MatchServices: the calls the match makes into features that own their own screens or services
// (the in-match interface, the menu, the food field, tasks, sign-in, ads, analytics, platform
// services, country lookup). Each feature fills its hooks when it starts; a hook left empty does
// nothing, so the match runs on its own and never depends on a feature answering.

namespace engine {
class Image;
}

#include <functional>
#include <string>
#include <utility>

struct HudHooks {
    std::function<void()> initialize, initScoreBoard, show, hide, setMapSize, checkScoreText;
    std::function<void(int minute, int second)> recordBattleTime;
    /// Opens the results; answers 1 when the human placed first.
    std::function<int()> showSuccessPanel;
    /// The human left: back to the menu, scoreboard stopped, map size restored, interface hidden.
    std::function<void()> noShowStatisticPanelOut;
    /// The human killed someone: blood flash and the kill notice with the victim's name.
    std::function<void(const std::string& victim)> showKill;
    /// The human survived a hit: the red flash.
    std::function<void()> damaged;
    /// The speed button's cool-down fill, or null.
    std::function<engine::Image*()> speedCDfill;
    /// The human's leave finished: the pause button may be used again.
    std::function<void()> pauseUsable;
};

struct MenuHooks {
    std::function<void()> initialize, show, hide;
    std::function<void()> requestRateUsPanel;
    /// Text of the menu's name field.
    std::function<std::string()> playerName;
};

struct ProgressHooks {
    std::function<void()> farmInitialize;
    /// Score of the richest food kind: what an attacker gains from a hit that does not kill.
    std::function<int()> lastFoodScore;
    std::function<void(int kills, int firstPlaces)> setTaskDataProgress;
    std::function<void()> checkTaskRedPoint;
    std::function<void()> checkWeekDataRefresh;
};

struct AdHooks {
    std::function<void()> initialize;
    std::function<void(int)> checkAdProperties;
    std::function<void(int)> showWeightInterstitialAd;
};

struct ServiceHooks {
    std::function<void(const std::string&)> levelStart, levelFinish;
    std::function<void(const std::string& leaderboardId, int score)> reportScore;
    std::function<void(const std::string& kind)> haptic;
    std::function<std::string()> randomCountryCode, playerCountryCode;
    /// Logical image path of a country's flag.
    std::function<std::string(const std::string& code)> flagImage;
};

struct AudioHooks {
    std::function<void(const std::string&name)> playMusic, playSound;
    std::function<void()> stopMusic;
};

struct MatchServices {
    AudioHooks audio;
    HudHooks hud;
    MenuHooks menu;
    ProgressHooks progress;
    AdHooks ads;
    ServiceHooks services;

    static MatchServices& Get();
};

/// The hook's answer, or `fallback` when it is not set.
template <typename R, typename Hook, typename... Args>
R AskHook(const Hook& hook, R fallback, Args&&... args) {
    return hook ? R(hook(std::forward<Args>(args)...)) : fallback;
}

/// Calls `hook` when it is set.
template <typename Hook, typename... Args>
void CallHook(const Hook& hook, Args&&... args) {
    if (hook)
        hook(std::forward<Args>(args)...);
}
