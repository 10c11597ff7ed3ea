#pragma once
// MatchServices: what the match asks of features that answer for one thing each (the interface's
// speed button and skill icons, the menu's name field, the food field's scores, the country lookup) or carry
// its fire-and-forget calls out (ads, analytics, game services, haptics). Each is a small interface with a
// do-nothing default, registered by the feature that answers it, so the match runs on its own and never
// depends on a feature being there.

#include "common/SkillTypes.h"
#include "engine/core/ServiceSlot.h"

#include <glm/vec3.hpp>

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Image;
}
class PlayerController;

/// The in-match interface's speed button.
class ISpeedButton {
  public:
    virtual ~ISpeedButton() = default;
    /// The button's cool-down fill, or null when there is none.
    virtual engine::Image* SpeedFill() { return nullptr; }
};

/// The in-match interface's skill and weather icons.
class ISkillIcons {
  public:
    virtual ~ISkillIcons() = default;
    /// A passive skill now held for `seconds`: its icon with a countdown fill.
    virtual void ShowPassiveSkill(PasstiveSkillType /*type*/, float /*seconds*/) {}
    /// A weather effect now on the player for `seconds`, in the same place.
    virtual void ShowWeather(EffectType /*type*/, float /*seconds*/) {}
    /// The passive skill or weather ended before its countdown.
    virtual void HideSkill() {}
    /// The active skill the human's next throw carries (None: the plain fire button).
    virtual void ShowActiveSkill(ActiveSkillType /*type*/) {}
};

/// The menu's name field.
class IPlayerName {
  public:
    virtual ~IPlayerName() = default;
    virtual std::string PlayerName() { return {}; }
};

/// The food field's scores.
class IFoodScores {
  public:
    virtual ~IFoodScores() = default;
    /// Score of the richest food kind: what an attacker gains from a hit that does not kill.
    virtual int LastFoodScore() { return 0; }
};

/// The country lookup.
class ICountries {
  public:
    virtual ~ICountries() = default;
    virtual std::string RandomCountryCode() { return {}; }
    virtual std::string PlayerCountryCode() { return {}; }
    /// Logical image path of a country's flag.
    virtual std::string FlagImage(const std::string& /*code*/) { return "UI/flag_default"; }
};

/// What a rewarded video of the direct ad manager is for.
enum class VideoAdType { FreeCoin = 0, EndGame = 1 };

/// Ads: the pacing checks, the weighted interstitial and the rewarded videos.
class IAds {
  public:
    virtual ~IAds() = default;
    virtual void CheckAdProperties(int /*kind*/) {}
    virtual void ShowWeightInterstitialAd(int /*kind*/) {}

    /// Some configured network has a rewarded video ready.
    virtual bool CanShowWeightRewardAD() { return false; }
    /// Starts a rewarded video for `placement` ("Skin" pays a reward, "Reborn" a revive); false when
    /// none started. Callers set the one-shot callbacks below right after a true answer: exactly one
    /// of them runs later, when the video closes.
    virtual bool ShowWeightRewardAD(const std::string& /*placement*/) { return false; }
    /// Single-subscriber callbacks: setting one replaces the stored one; each runs at most once.
    virtual void CompleteRewardedAdToEarnReward(std::function<void()> /*callback*/) {}
    virtual void CompleteRewardedAdToRecoverLostGame(std::function<void()> /*callback*/) {}
    virtual void SkipRewardedAd(std::function<void()> /*callback*/) {}

    /// The direct manager's rewarded video is loaded (asks for one when needed).
    virtual bool CheckSdkRewardedVideo() { return false; }
    /// Shows the direct manager's rewarded video worth `coin` coins. `done` runs once when it closes:
    /// true when it was watched to the end, false when it was closed early or could not be shown.
    virtual void ShowSdkRewardedVideoAds(VideoAdType /*type*/, int /*coin*/,
                                         std::function<void(bool watched)> done) {
        if (done)
            done(false);
    }
};

/// Analytics, game services and haptics.
class IPlatform {
  public:
    virtual ~IPlatform() = default;
    virtual void LevelStart(const std::string& /*level*/) {}
    virtual void LevelFinish(const std::string& /*level*/) {}
    /// The player gave a match up (the pause panel's leave).
    virtual void LevelFail(const std::string& /*level*/) {}
    virtual void ReportScore(const std::string& /*leaderboardId*/, int /*score*/) {}
    virtual void Haptic(const std::string& /*kind*/) {}
};

/// The human's throw: the controls ask, the combat answers.
class IHumanThrow {
  public:
    virtual ~IHumanThrow() = default;
    /// A throw toward `direction` (x across, z up the screen), or the way the character faces.
    virtual void Throw(PlayerController& /*human*/, std::optional<glm::vec3> /*direction*/) {}
};

/// The pause overlay the controls open with Escape.
class IPauseMenu {
  public:
    virtual ~IPauseMenu() = default;
    virtual void Pause() {}
};

/// The window and frame pacing, answered by the application that owns the window (nothing headless).
class IDisplay {
  public:
    virtual ~IDisplay() = default;
    virtual bool HasWindow() { return false; }
    virtual bool IsFullscreen() { return false; }
    virtual void SetFullscreen(bool /*on*/) {}
    virtual void SetVsync(bool /*on*/) {}
    /// Frames per second at most while vsync is off (0: no cap).
    virtual void SetFrameCap(int /*fps*/) {}
};

/// What the settings panel reaches in the platform services: sharing, the game-services screens and
/// vibration. A button shows only while its feature answers (`Has...`).
class ISettingsLinks {
  public:
    virtual ~ISettingsLinks() = default;
    virtual bool HasShare() { return false; }
    virtual void ShareLink() {}
    virtual bool HasGameServices() { return false; }
    virtual void ShowLeaderboard() {}
    virtual void ShowAchievements() {}
    virtual bool HasVibration() { return false; }
    virtual bool VibrationOn() { return false; }
    virtual void SetVibration(bool /*on*/) {}
};

/// The rating prompt the settings panel's rate button opens; the button shows only while one answers.
class IRatingPrompt {
  public:
    virtual ~IRatingPrompt() = default;
    virtual bool HasRating() { return false; }
    virtual void ShowRating() {}
};

/// The menu's floating tip, for features that cannot reach the menu.
class ITips {
  public:
    virtual ~ITips() = default;
    virtual void ShowTips(const std::string& /*text*/) {}
};

/// The online leaderboard panel; the menu's button shows only while one answers.
class IRankingBoard {
  public:
    virtual ~IRankingBoard() = default;
    virtual bool HasRankingBoard() { return false; }
    virtual void ShowRankingBoard() {}
};

/// The menu's cross-promotion widget, which panels over the menu hide while they show.
class IOwnAd {
  public:
    virtual ~IOwnAd() = default;
    virtual void SetOwnADState(bool /*shown*/) {}
};

/// The ad banner, as panels that must stay clear of it need it.
class IBanner {
  public:
    virtual ~IBanner() = default;
    /// Whether a banner is showing at the bottom of the screen.
    virtual bool BannerAtBottom() { return false; }
};

struct MatchServices {
    engine::ServiceSlot<ISpeedButton> speedButton{Defaults().speedButton};
    engine::ServiceSlot<ISkillIcons> skillIcons{Defaults().skillIcons};
    engine::ServiceSlot<IPlayerName> playerName{Defaults().playerName};
    engine::ServiceSlot<IFoodScores> foodScores{Defaults().foodScores};
    engine::ServiceSlot<ICountries> countries{Defaults().countries};
    engine::ServiceSlot<IAds> ads{Defaults().ads};
    engine::ServiceSlot<IPlatform> platform{Defaults().platform};
    engine::ServiceSlot<IHumanThrow> humanThrow{Defaults().humanThrow};
    engine::ServiceSlot<IPauseMenu> pauseMenu{Defaults().pauseMenu};
    engine::ServiceSlot<IDisplay> display{Defaults().display};
    engine::ServiceSlot<ISettingsLinks> settingsLinks{Defaults().settingsLinks};
    engine::ServiceSlot<IRatingPrompt> rating{Defaults().rating};
    engine::ServiceSlot<ITips> tips{Defaults().tips};
    engine::ServiceSlot<IRankingBoard> rankingBoard{Defaults().rankingBoard};
    engine::ServiceSlot<IOwnAd> ownAd{Defaults().ownAd};
    engine::ServiceSlot<IBanner> banner{Defaults().banner};

  private:
    struct Fallbacks {
        ISpeedButton speedButton;
        ISkillIcons skillIcons;
        IPlayerName playerName;
        IFoodScores foodScores;
        ICountries countries;
        IAds ads;
        IPlatform platform;
        IHumanThrow humanThrow;
        IPauseMenu pauseMenu;
        IDisplay display;
        ISettingsLinks settingsLinks;
        IRatingPrompt rating;
        ITips tips;
        IRankingBoard rankingBoard;
        IOwnAd ownAd;
        IBanner banner;
    };
    static Fallbacks& Defaults() {
        static Fallbacks fallbacks;
        return fallbacks;
    }
};
