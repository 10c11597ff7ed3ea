#pragma once
// RatePanel: the rating prompt, one to five stars and a confirm button. Five stars send the player to
// the store page; every rating is reported. It remembers whether five stars were ever given
// ("FiveStarRate") and which score-driven prompt was answered ("HadStarRate": 0 none, 1 the first
// hint, 2 the hint after a high score), so each score-driven prompt is shown at most once.
// One instance, made on first use from the application controller's rate template; making it shows
// it. While shown it is a modal screen: Escape or the close button put it away unanswered.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Screen.h"
#include "progression/RewardsSettings.h"

#include <string_view>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Scene;
}  // namespace engine

namespace Zanth {

class StarCtrl;

enum class RateType { Defult = 0, FirstHint = 1, NoFiveHint = 2 };

class RatePanel : public engine::Component, public engine::Screen {
  public:
    static constexpr std::string_view kFiveStarKey = "FiveStarRate";
    static constexpr std::string_view kHadStarKey = "HadStarRate";
    static constexpr int kHighScore = 80;
    static constexpr int kLowScore = 20;

    engine::WeakRef<engine::GameObject> panelTrans;
    engine::WeakRef<engine::Button> btnRate;
    std::vector<engine::WeakRef<StarCtrl>> stars;
    bool isShowLink = false;
    bool isHadFive = false;
    int RecordRateCount = 0;
    RateType rateType = RateType::Defult;
    int starCount = 0;
    RatePanelSettings settings;

    /// Raised after every confirmation.
    static engine::Event<>& OnRateComplete();
    /// The prompt, made (and so shown) on first use; null only when there is no scene.
    static RatePanel* Instance();
    /// The prompt if it was made, or null.
    static RatePanel* Existing();
    /// Forgets the instance (tests build a new scene).
    static void ResetForTests();

    /// The prompt on demand (the settings panel's rate button).
    void Show();
    /// After a match: a high score (80 or more) shows the hint for players who never gave five stars,
    /// a middling one (20 to 79) the first hint, each until answered; a low score shows nothing. The
    /// prompt is made only when it is going to show.
    static bool ShowRateByScore(int score);
    bool Show_WhenNoFive();
    bool HintOnceShow();
    void ClickStar(int idx);
    void SetRate();
    void Hide();
    bool IsShown() const;

    static engine::GameObject& BuildTemplate(engine::Scene& scene);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool OnAction(engine::GameAction action) override;
    bool OnPointer(const engine::PointerEvent& event) override;
    bool IsModal() const override { return true; }

  private:
    static bool StoredHadFive();
    static int StoredRateCount();
    void Present();
    void ResetChoice();
};

}  // namespace Zanth
