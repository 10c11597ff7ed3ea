#pragma once
// RewardUIController: the gift-box pop-up. A reward shakes the box, bursts it, counts the coins up and
// shows a sunburst; then a rewarded video ("x2") may double the coins. The pop-up pays only when it is
// closed, once, at the value it shows (doubled or not), and it refuses to close while an animation or
// a video is under way. A reward that arrives while one is on the pop-up waits its turn.
// While shown it is a modal screen: Escape asks to close it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Screen.h"
#include "progression/RewardsSettings.h"

#include <deque>

namespace engine {
class Button;
class GameObject;
class Scene;
class Text;
}  // namespace engine

struct GameContext;

class RewardUIController : public engine::Component, public engine::Screen {
  public:
    static constexpr int kBonusSource = 5;
    static constexpr const char* kPlacement = "Skin";
    static constexpr const char* kRewardTrigger = "Reward";

    engine::WeakRef<engine::GameObject> animatedGiftBox;
    engine::WeakRef<engine::GameObject> congratsText;
    engine::WeakRef<engine::GameObject> sunburst;
    /// The reward display; its Animator gets the "Reward" trigger when the count is done.
    engine::WeakRef<engine::GameObject> reward;
    engine::WeakRef<engine::Text> rewardText;
    engine::WeakRef<engine::Button> adx2;
    bool isRewarding = false;
    int getValue = 0;
    bool isplaying = false;
    RewardPopupSettings settings;

    explicit RewardUIController(GameContext& context) : context_(&context) {}

    /// Shows the pop-up with `rewardValue` coins, or queues them behind the reward it shows.
    void Reward(int rewardValue);
    void ClickPlayAdTo2();
    void OnPlayAdSuccess();
    void Skip();
    /// Pays and hides; false while the pop-up is busy or when it is not shown.
    bool Close();

    bool IsShown() const;
    std::size_t QueuedRewards() const { return queued_.size(); }

    static RewardUIController& Build(engine::Scene& scene, engine::GameObject& parent, GameContext& context);

    void OnEnable() override;
    void OnDisable() override;
    bool OnAction(engine::GameAction action) override;
    bool OnPointer(const engine::PointerEvent& event) override;
    bool IsModal() const override { return true; }

  private:
    engine::Routine RewardRoutine(int value);
    engine::Routine DoubleRoutine();
    void Begin(int value);
    void ForgetVideoHandlers();
    void HideDouble();
    /// isRewarding is held while any of the animation, the video or the doubling count runs.
    void Settle();

    GameContext* context_;
    std::deque<int> queued_;
    bool animating_ = false;
    bool doubling_ = false;
    bool doubled_ = false;  // this reward was doubled (or is being): never again
};
