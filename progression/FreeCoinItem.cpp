/*
 * Runs one card of the free-coin panel, whose video kind pays coins for a watched rewarded video.
 * Initialize draws the card and starts a timer that keeps the button in step with the ad service;
 * a tap goes through PlayVideo to OnVideoDone, which hands the coins to the reward pop-up.
 * waiting_ spans that path and blocks a second video.
 */
#include "progression/FreeCoinItem.h"

#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/FreeCoinPanel.h"
#include "progression/RewardUIController.h"

#include <string>

namespace {
constexpr const char* kCheckName = "CheckVideoAds";
}

void FreeCoinItem::Initialize() {
    if (engine::Image* img = itemImage.Get())
        img->sprite = itemSprite;
    if (engine::Text* t = coinText.Get())
        t->text = "+" + std::to_string(settings.videoCoins);
    if (itemType != kVideoCard)
        return;
    if (engine::Text* t = itemNameText.Get())
        t->gameObject().SetActive(false);
    if (engine::Button* b = backgroundButton.Get())
        b->interactable = false;
    if (engine::Button* b = priceButton.Get())
        b->gameObject().SetActive(true);
    // Initialize runs again on each accepted tap, so the old timer is cancelled first or the
    // checks would pile up.
    CancelInvoke(kCheckName);
    InvokeRepeating(kCheckName, settings.checkDelaySeconds, settings.checkPeriodSeconds,
                    [this] { CheckVideoAds(); });
}

void FreeCoinItem::OnDisable() {
    CancelInvoke(kCheckName);  // nobody sees the button while the card is away
}

void FreeCoinItem::CheckVideoAds() {
    const bool ready = !waiting_ && context_->services.ads->CheckSdkRewardedVideo();
    if (engine::Button* b = priceButton.Get())
        b->interactable = ready;
    // Said once each time the videos run out, not every half second.
    if (!ready && !waiting_ && !reportedNoVideo_)
        engine::Log::Info("no rewarded video ready: the free-coin button waits");
    // Cleared when a video is ready or playing, so the next shortage is logged again.
    reportedNoVideo_ = !ready && !waiting_;
}

void FreeCoinItem::ClickPriceButton() {
    // Cards of type 1 pass too, but a tap on them does no more than redraw the card.
    if (itemType != kVideoCard && itemType != 1)
        return;
    Initialize();
    if (itemType == kVideoCard)
        PlayVideo();
}

void FreeCoinItem::PlayVideo() {
    if (waiting_)
        return;  // one video at a time
    IAds& ads = context_->services.ads.Get();
    // The button's state can be as old as the last timed check, so readiness is asked again before
    // the start.
    if (!ads.CheckSdkRewardedVideo()) {
        engine::Log::Info("no rewarded video ready: no free coins now");
        if (engine::Button* b = priceButton.Get())
            b->interactable = false;
        return;
    }
    // Set before the video starts, so that a callback arriving at once can clear it.
    waiting_ = true;
    if (engine::Button* b = priceButton.Get())
        b->interactable = false;
    const engine::WeakRef<FreeCoinItem> self = this;
    ads.ShowSdkRewardedVideoAds(VideoAdType::FreeCoin, settings.videoCoins, [self](bool watched) {
        if (FreeCoinItem* item = self.Get())
            item->OnVideoDone(watched);
    });
}

void FreeCoinItem::OnVideoDone(bool watched) {
    // Cleared ahead of the early returns, so the card can be used again whatever the outcome.
    waiting_ = false;
    if (!watched) {
        engine::Log::Info("the free-coin video was not watched to the end: no coins");
        return;
    }
    // The coins go through the pop-up and are not added here, so without one nothing is handed
    // over and the panel stays open.
    RewardUIController* popup = rewardPopup.Get();
    if (!popup) {
        engine::Log::Error("no reward pop-up for the free coins");
        return;
    }
    // The gift box takes the stage; the panel goes away behind it.
    if (auto* panel = gameObject().GetComponentInParent<FreeCoinPanel>())
        panel->Hide();
    popup->Reward(settings.videoCoins);
}
