#pragma once
// RankingPanel: the online leaderboard over the menu: the ranking rows (the player's own row
// highlighted), the player's place, level and name, and how many players they passed since the
// last visit. The name can be changed here through a small pop-up. Offline it says so and shows
// what it has (the last answer, or the cached one).

#include "common/MatchServices.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Screen.h"
#include "progression/Ranking.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class InputField;
class RectTransform;
class Text;
}  // namespace engine

struct GameContext;

namespace Zanth {

class ItemforRank;

class RankingPanel : public engine::Component, public engine::Screen, public IRankingBoard {
  public:
    static constexpr const char* notInternetHint =
        "Without Internet connection, the latest values will not be updated!";
    static constexpr const char* beyongHint = "You are beyond the last time: About {0} users";
    static constexpr const char* curRankingHint = "Your current ranking: ";
    static constexpr const char* kIllegalNameTip =
        "Illegal name!\n\t Just special symbol (_,#,$,-), at least 3 characters.";
    static constexpr const char* kInvalidNameTip = "Invalid name!";

    explicit RankingPanel(GameContext& context) : context_(&context) {}

    engine::WeakRef<engine::InputField> iptName;
    engine::WeakRef<engine::Text> txtName, txtLv, txtCurRank, txtLastBeyond;
    engine::WeakRef<engine::Button> btnFight;
    engine::WeakRef<engine::RectTransform> transContent;
    /// Builds one row (its root carries an ItemforRank).
    engine::Template itemObj;
    engine::WeakRef<engine::GameObject> iptNamePanel;
    engine::WeakRef<engine::GameObject> IptNameIco;
    std::optional<Ranking> ranking;
    std::string iptNameStr;
    bool isNameCorect = false;

    /// Builds the hidden panel under `parent` and registers it as the menu's leaderboard.
    static RankingPanel& Build(engine::Scene& scene, engine::GameObject& parent, GameContext& context);

    void UpdateInfo();
    void SetInfo();
    void ShowMin();
    void StartGame();
    void OnClickBack();
    void OnClickIptName();
    void OnClickIptNameOk();
    void OnClickIptNameCancel();
    void OnInputNameFinish(const std::string& text);
    /// Removes the punctuation a name may not carry, and control and format characters, which the
    /// service refuses.
    static std::string RemoveSpecialCharacter(const std::string& text);
    /// Length in characters (code points) of UTF-8 text.
    static std::size_t CharacterCount(const std::string& text);
    /// The rows currently shown (active).
    std::vector<ItemforRank*> ActiveRows() const;

    // IRankingBoard
    bool HasRankingBoard() override { return true; }
    void ShowRankingBoard() override;

    // engine::Screen
    bool OnAction(engine::GameAction action) override;
    bool OnPointer(const engine::PointerEvent& event) override;
    bool IsModal() const override { return true; }

    /// Binds the buttons and the name field, hides the pop-up and registers the panel (after Build set the
    /// references).
    void Wire();
    void OnEnable() override;
    void OnDisable() override;

  private:
    void ShowTip(const std::string& text);
    bool Reachable() const;
    void ScrollToPlayer(engine::RectTransform& content, const std::string& self);
    GameContext* context_;
    std::vector<engine::WeakRef<ItemforRank>> rows_;
};

}  // namespace Zanth
