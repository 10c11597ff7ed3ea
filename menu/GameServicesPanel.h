#pragma once
// GameServicesPanel: the desktop's game-services screens over the menu, and what the settings panel
// reaches of the platform services (share, the two screens, the vibration switch).
// The leaderboards screen has an FFA and a Teams tab with the top rows of the board the game reports
// under, the player's row in gold (added under the top rows when the player ranks below them). The
// achievements screen lists the four achievements, a grey lock or a gold trophy with its date. Both
// pop in like the dialogs; Escape or Close shuts them. Opening one signs in first when needed; a
// failed sign-in or an unreachable service shows a tip.

#include "common/MatchServices.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Screen.h"
#include "net/GooglePlayManager.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace engine

struct GameContext;

class GameServicesPanel : public engine::Component, public engine::Screen, public ISettingsLinks {
  public:
    static constexpr const char* kLoginFailedTip = "Sorry~ Login to Google Play failed.";
    static constexpr const char* kCopiedTip = "Link copied to the clipboard!";
    static constexpr const char* kCopyFailedTip = "The link could not be copied.";
    static constexpr const char* kOfflineTip = "The leaderboard cannot be reached right now.";
    static constexpr int kMaxRows = 10;

    enum class Tab { Ffa, Teams };

    struct Row {
        engine::WeakRef<engine::Image> back;
        engine::WeakRef<engine::Text> rank, name, score;
    };
    struct AchievementRow {
        std::string id;
        engine::WeakRef<engine::Image> icon;
        engine::WeakRef<engine::Text> state;
    };

    explicit GameServicesPanel(GameContext& context) : context_(&context) {}

    /// Starts the platform services, builds the hidden screens on a layer of their own and registers
    /// the settings panel's links.
    static GameServicesPanel& Build(engine::Scene& scene, GameContext& context);

    void OpenLeaderboards();
    void OpenAchievements();
    void SelectTab(Tab tab);
    void Close();
    bool IsShowingLeaderboards() const;
    bool IsShowingAchievements() const;
    Tab CurrentTab() const { return tab_; }

    /// The leaderboard ids the game reports under (the match's scene values).
    static std::string BoardId(Tab tab);
    /// Shows `board` (nullopt: the service could not be reached).
    void ShowBoard(const std::optional<GooglePlayManager::Board>& board);
    void ShowUnlocked(const std::vector<GooglePlayManager::Unlocked>& unlocked);
    /// A name as the rows show it: control characters become spaces, at most 24 characters.
    static std::string PlainName(const std::string& name);
    /// "YYYY-MM-DD" (UTC) of a time in milliseconds since 1970.
    static std::string DateOf(std::int64_t unixMs);

    // ISettingsLinks
    bool HasShare() override { return true; }
    void ShareLink() override;
    bool HasGameServices() override { return true; }
    void ShowLeaderboard() override;
    void ShowAchievements() override;
    bool HasVibration() override { return true; }
    bool VibrationOn() override;
    void SetVibration(bool on) override;

    // engine::Screen
    bool OnAction(engine::GameAction action) override;
    bool OnPointer(const engine::PointerEvent& event) override;
    bool IsModal() const override { return true; }

    // Set by Build.
    engine::WeakRef<engine::GameObject> card, leaderboardView, achievementsView;
    engine::WeakRef<engine::Button> btnFfa, btnTeams;
    engine::WeakRef<engine::Text> status;
    std::array<Row, kMaxRows + 1> rows;  // the last one: the player's own, below the top rows
    std::vector<AchievementRow> achievements;

  private:
    void Show(bool leaderboards);
    void Tip(const std::string& text);
    void SignInThen(void (*open)());
    void ShowRow(Row& row, const GooglePlayManager::BoardRow& data, bool self);

    GameContext* context_;
    Tab tab_ = Tab::Ffa;
    std::uint64_t request_ = 0;  // the newest board asked for; older answers are ignored
};
