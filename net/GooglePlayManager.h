#pragma once
// GooglePlayManager: the game services (sign-in, leaderboards, achievements). On the desktop they are
// the maker's web service: the player is the profile's UserId and Name, the application its package
// id. The player counts as signed in once the service has answered the achievement list of the
// player (silently at start, or by Authenticating). Every operation except sign-in does nothing while
// signed out.
//
// A report (score or achievement) is written to the stored settings before it is sent and leaves them
// only once the service took it or refused it for good, so a failure or a crash loses none: what is
// left is sent again after the next sign-in, after the next report that goes through, and by Retry().
// Per leaderboard only the best waiting score is kept; the list is bounded.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

/// The game-services ids of the two leaderboards and the four achievements.
struct GameServicesIds {
    static constexpr const char* leaderboard_ffa_game_mode_high_score =
        "leaderboard_ffa_game_mode_high_score";
    static constexpr const char* leaderboard_team_game_mode_high_score =
        "leaderboard_team_game_mode_high_score";
    static constexpr const char* achievement_collector = "achievement_collector";
    static constexpr const char* achievement_first_change = "achievement_first_change";
    static constexpr const char* achievement_check_in_2 = "achievement_check_in_2";
    static constexpr const char* achievement_check_in_5 = "achievement_check_in_5";
};

class GooglePlayManager {
  public:
    /// The sign-in answer: success, and the signed-in player's name.
    using GPDelegate = std::function<void(bool isSuccess, const std::string& name)>;

    /// Stored-settings key of the reports waiting to be sent (a JSON array).
    static constexpr const char* kPendingKey = "GameServicesPending";
    static constexpr std::size_t kMaxPending = 32;

    struct BoardRow {
        int rank = 0;
        std::string playerId;
        std::string name;
        std::int64_t score = 0;
    };
    /// A leaderboard's top rows and, when known, the player's own row (which may lie below them).
    struct Board {
        std::string leaderboardId;
        std::vector<BoardRow> entries;
        std::optional<BoardRow> player;
    };
    struct Unlocked {
        std::string achievementId;
        std::int64_t unlockedAtMs = 0;
    };
    /// A report waiting to be sent: a score for a leaderboard, or an achievement unlock.
    struct PendingReport {
        bool isScore = true;
        std::string id;
        std::int64_t score = 0;
    };

    static void Init() {}
    static void SignOut() {}
    static bool Authenticated();
    /// Asks the service for the player's achievements; `cb` hears the outcome (always called).
    static void Authenticating(GPDelegate cb);
    static void PostScore(std::int64_t scores, const std::string& lbid);
    /// Opens the leaderboards screen; only an empty id does (there is no screen of a single board).
    static void ShowLeaderboard(const std::string& lbid = {});
    static void UnlockingAchievement(const std::string& acId);
    /// Checks the sign-in and does nothing else: the game's achievements are all one-step.
    static void IncrementAchievement(const std::string& acId, double progress);
    static void ShowAchievementsUI();

    /// The screens the desktop opens in place of the platform's (set by the menu's panel).
    static void SetScreens(std::function<void()> leaderboards, std::function<void()> achievements);
    /// A board's top `limit` rows with the player's row; nullopt on any failure or a malformed answer.
    static void FetchLeaderboard(const std::string& lbid, int limit,
                                 std::function<void(std::optional<Board>)> done);
    /// Asks the service for the player's unlocked achievements again (kept for UnlockedAchievements);
    /// nullopt on any failure or a malformed answer.
    static void FetchAchievements(std::function<void(std::optional<std::vector<Unlocked>>)> done);
    /// The player's unlocked achievements as last answered by the service (empty before sign-in).
    static const std::vector<Unlocked>& UnlockedAchievements();

    /// Answers as the service sends them, checked member by member; nullopt when any is missing or
    /// of the wrong type.
    static std::optional<Board> ParseBoard(const std::string& text, const std::string& lbid);
    static std::optional<std::vector<Unlocked>> ParseAchievements(const std::string& text,
                                                                  const std::string& playerId);

    /// The waiting reports, oldest first.
    static std::vector<PendingReport> Pending();
    /// Sends the waiting reports that are not already under way (signed in only).
    static void Retry();
    /// Whether a sign-in or a report is under way.
    static bool Busy();

    /// Percent-encodes a query value (everything but the unreserved characters).
    static std::string QueryValue(const std::string& text);

    /// Back to the start of a run: signed out, no callback, no screens (the stored reports stay).
    static void ResetForTests();

    static GPDelegate& authenticatingCallback();
};
