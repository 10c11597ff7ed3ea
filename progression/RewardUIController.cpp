/*
 * Presents a coin reward in a pop-up: a gift box shakes and bursts, the amount counts up, and a
 * rewarded video may double it. Reward opens the pop-up or queues the value behind the one on
 * show, and coins are paid only in Close, which then starts the next in the queue. Three flags,
 * for the opening animation, the video and the doubling count, are combined by Settle into
 * isRewarding, which blocks Close. Each change to one of them must therefore be followed by
 * Settle.
 */
#include "progression/RewardUIController.h"

#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenStack.h"
#include "engine/ui/Text.h"
#include "net/CustomAnalytics.h"
#include "profile/UserData.h"
#include "shell/Singleton.h"
#include "shell/WholeGameCtrl.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <string>

namespace {

void SetShown(const engine::WeakRef<engine::GameObject>& ref, bool shown) {
    if (engine::GameObject* o = ref.Get())
        o->SetActive(shown);
}

}  // namespace

void RewardUIController::Reward(int rewardValue) {
    if (IsShown()) {
        // The pop-up still holds a reward that has not been paid: this one follows it.
        queued_.push_back(rewardValue);
        return;
    }
    gameObject().SetActive(true);
    Begin(rewardValue);
}

// A negative reward is shown as 0, and Close then pays nothing.
void RewardUIController::Begin(int value) {
    getValue = std::max(0, value);
    doubled_ = false;
    HideDouble();
    if (!isRewarding)
        StartRoutine(RewardRoutine(getValue));
}

// Runs through shake, burst, count and congratulations. Widgets are looked up again after each
// wait, because they may be destroyed while the routine is suspended.
engine::Routine RewardUIController::RewardRoutine(int value) {
    animating_ = true;
    Settle();
    SetShown(congratsText, false);
    SetShown(reward, false);
    SetShown(sunburst, false);
    engine::GameObject* box = animatedGiftBox.Get();
    if (box) {
        box->SetActive(true);
        box->transform().SetLocalScale(glm::vec3(1.0f));
        box->transform().SetLocalEulerAngles(glm::vec3(0.0f));
    }
    if (engine::Text* t = rewardText.Get())
        t->text = "0";

    // Timed on the clock rather than by counting steps, which frames round up.
    const double shakeStart = engine::Time::TimeSinceStart();
    while (engine::Time::TimeSinceStart() - shakeStart < settings.shakeSeconds) {
        if ((box = animatedGiftBox.Get())) {
            const float a = settings.shakeAngle;
            box->transform().SetLocalEulerAngles({0.0f, 0.0f, engine::Random::Range(-a, a)});
            const float lo = settings.shakeScaleMin;
            const float hi = settings.shakeScaleMax;
            box->transform().SetLocalScale({engine::Random::Range(lo, hi), engine::Random::Range(lo, hi),
                                            engine::Random::Range(lo, hi)});
        }
        co_await engine::WaitSeconds{settings.shakeStepSeconds};
    }

    // The burst: the box swells from where the shake left it, then gives way to the coins.
    const glm::vec3 from = (box = animatedGiftBox.Get()) ? box->transform().localScale() : glm::vec3(1.0f);
    // The floor keeps a zero setting from dividing by zero in the burst.
    const float reference = std::max(settings.burstReferenceSeconds, 1e-3f);
    // Growth is measured against the reference time, not the burst's length: a burst of 0.5 s with
    // a reference of 1 s ends about halfway to burstScale. A burst longer than the reference
    // overshoots it, since mix does not clamp.
    for (float elapsed = 0.0f; elapsed < settings.burstSeconds;) {
        if ((box = animatedGiftBox.Get()))
            box->transform().SetLocalScale(
                glm::mix(from, glm::vec3(settings.burstScale), elapsed / reference));
        co_await engine::NextFrame{};
        elapsed += engine::Time::DeltaTime();
    }
    SetShown(animatedGiftBox, false);
    SetShown(reward, true);

    // For a reward of 0 the loop is skipped and the text keeps the "0" set at the start.
    for (int i = 1; i <= value; ++i) {
        if (engine::Text* t = rewardText.Get())
            t->text = std::to_string(i);
        co_await engine::WaitSeconds{settings.countStepSeconds};
    }

    co_await engine::WaitSeconds{settings.beforeCongratsSeconds};
    SetShown(congratsText, true);
    SetShown(sunburst, true);
    if (engine::GameObject* r = reward.Get()) {
        if (auto* animator = r->GetComponent<engine::Animator>())
            animator->SetTrigger(kRewardTrigger);
    }
    // Nothing to double when there is nothing to pay.
    if (engine::Button* b = adx2.Get();
        b && value > 0 && !isplaying && !doubled_ && context_->services.ads->CanShowWeightRewardAD())
        b->gameObject().SetActive(true);
    co_await engine::WaitSeconds{settings.closableAfterSeconds};
    // If the player has started a video during this last wait, its own flag keeps the pop-up
    // closed to Close after this one drops.
    animating_ = false;
    Settle();
}

void RewardUIController::ClickPlayAdTo2() {
    if (isplaying || doubled_ || !IsShown())
        return;
    IAds& ads = context_->services.ads.Get();
    if (!ads.CanShowWeightRewardAD()) {
        engine::Log::Info("no rewarded video to double the reward");
        HideDouble();
        return;
    }
    // Set before the video is requested, so the pop-up cannot be closed and paid while it starts.
    isplaying = true;
    Settle();
    if (!ads.ShowWeightRewardAD(kPlacement)) {
        // No video started, so no answer will ever come: the pop-up must stay closable.
        engine::Log::Warning("the rewarded video did not start; the reward stays single");
        isplaying = false;
        HideDouble();
        Settle();
        return;
    }
    // The video's answer may come after the pop-up is destroyed, so the callbacks hold it weakly.
    const engine::WeakRef<RewardUIController> self = this;
    ads.CompleteRewardedAdToEarnReward([self] {
        if (RewardUIController* r = self.Get())
            r->OnPlayAdSuccess();
    });
    ads.SkipRewardedAd([self] {
        if (RewardUIController* r = self.Get())
            r->Skip();
    });
}

void RewardUIController::OnPlayAdSuccess() {
    if (!isplaying)
        return;  // no video of ours is running
    isplaying = false;
    ForgetVideoHandlers();
    HideDouble();
    doubled_ = true;
    // The video's flag falls and this one rises before the single Settle, so isRewarding does not
    // drop between them and let Close in.
    doubling_ = true;
    Settle();
    StartRoutine(DoubleRoutine());
}

// A reward of 15 counts from 15 to 30. The amount to pay becomes 30 only after the count, so a
// routine stopped midway leaves it at 15.
engine::Routine RewardUIController::DoubleRoutine() {
    const int from = getValue;
    for (int i = from; i <= 2 * from; ++i) {
        if (engine::Text* t = rewardText.Get())
            t->text = std::to_string(i);
        co_await engine::WaitSeconds{settings.countStepSeconds};
    }
    getValue = 2 * from;
    co_await engine::WaitSeconds{settings.afterDoubleSeconds};
    doubling_ = false;
    Settle();
}

// The reward stays single and unpaid here; the player still has to close the pop-up to receive it.
void RewardUIController::Skip() {
    if (!isplaying)
        return;
    isplaying = false;
    ForgetVideoHandlers();
    HideDouble();
    Settle();
}

bool RewardUIController::Close() {
    if (isRewarding || !IsShown())
        return false;
    const int paid = getValue;
    getValue = 0;  // paid once: a second close finds nothing
    // Hidden before the queue is served, because Reward would put the next value back in the queue
    // if the pop-up were still shown.
    gameObject().SetActive(false);
    if (paid > 0) {
        if (context_->profile)
            context_->profile->AddCoins(paid, true, false);
        Singleton<CustomAnalytics>::Instance().Bonus(paid, kBonusSource);
    }
    if (!queued_.empty()) {
        const int next = queued_.front();
        queued_.pop_front();
        Reward(next);
    }
    return true;
}

bool RewardUIController::IsShown() const {
    return gameObject().activeInHierarchy();
}

// The ad service is shared, so the handlers are removed once answered and a later video does not
// reach this pop-up.
void RewardUIController::ForgetVideoHandlers() {
    IAds& ads = context_->services.ads.Get();
    ads.CompleteRewardedAdToEarnReward(nullptr);
    ads.SkipRewardedAd(nullptr);
}

void RewardUIController::HideDouble() {
    if (engine::Button* b = adx2.Get())
        b->gameObject().SetActive(false);
}

void RewardUIController::Settle() {
    isRewarding = animating_ || isplaying || doubling_;
}

void RewardUIController::OnEnable() {
    if (WholeGameCtrl* app = WholeGameCtrl::Existing(); app && app->screens)
        app->screens->Push(*this, *this);
}

// Leaves isplaying alone: the video is not one of the stopped routines, and its own answer clears
// that flag.
void RewardUIController::OnDisable() {
    if (WholeGameCtrl* app = WholeGameCtrl::Existing(); app && app->screens)
        app->screens->Remove(*this);
    // Hiding stops the routines: what they were holding up is over.
    animating_ = false;
    doubling_ = false;
    Settle();
}

// Pause only asks to close, and Close refuses while isRewarding holds; the action counts as
// handled either way.
bool RewardUIController::OnAction(engine::GameAction action) {
    if (action == engine::GameAction::Pause)
        Close();
    return true;
}

bool RewardUIController::OnPointer(const engine::PointerEvent& /*event*/) {
    return true;
}
