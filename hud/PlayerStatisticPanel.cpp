/*
 * Shows the figures of a left match and handles the offer of a rewarded video. Show writes the
 * texts, works out the offer through ShowAdButton and joins the screen stack; ClickExit takes the
 * panel off again. shown_ keeps these two steps paired, and adCoins_ carries the offer from
 * ShowAdButton to ClickAd and the video's answer.
 */
#include "hud/PlayerStatisticPanel.h"

#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/locale/Format.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenStack.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace {

// The English text is both key and fallback, so a missing translation still gives readable words.
std::string Tr(const char* key) {
    return engine::Localization::Translate(key, key);
}

std::string TwoDigits(long long v) {
    return engine::Format("{0:00}", static_cast<int>(v));
}

}  // namespace

void PlayerStatisticPanel::Show(const MatchLeftEvent& e) {
    // A negative time counts as 0 and fractions are dropped: 3725.9 s becomes 3725 and reads
    // 01:02:05.
    const long long alive = static_cast<long long>(std::floor(std::max(0.0f, e.timeAlive)));
    if (engine::Text* t = txtScore.Get())
        t->text = engine::Format(Tr("Score : {0}"), e.lastScore);
    if (engine::Text* t = txtKills.Get())
        t->text = engine::Format(Tr("Total Kills : {0}"), e.kills);
    if (engine::Text* t = txtTime.Get())
        t->text = engine::Format(Tr("Time Alive : {0}:{1}:{2}"), TwoDigits(alive / 3600),
                                 TwoDigits(alive / 60 % 60), TwoDigits(alive % 60));
    if (engine::Text* t = txtMurderer.Get())
        t->text =
            engine::Format(Tr("Murderer : {0}"), e.murdererName.empty() ? std::string("-") : e.murdererName);
    // Only a completed match pays; a leave earns nothing, and the panel says so rather than promise.
    if (engine::Text* t = txtCoins.Get())
        t->text = engine::Format(Tr("Earned Coin : {0}"), 0);
    ShowAdButton(0);
    gameObject().SetActive(true);
    // A second Show while the panel is open refreshes its texts without pushing it onto the stack
    // again.
    if (!shown_ && context_->screens)
        context_->screens->Push(*this, *this);
    shown_ = true;
}

void PlayerStatisticPanel::ShowAdButton(int earnedCoins) {
    // Rounded to the nearest coin before the comparison: 107 earned coins give 24.61, so 25, and
    // qualify, while 106 give 24.38, so 24. Below the limit the ad service is not asked at all.
    adCoins_ = static_cast<int>(std::lround(0.23 * earnedCoins));
    const bool offer = adCoins_ >= 25 && context_->services.ads->CheckSdkRewardedVideo();
    if (engine::Text* t = txtAd.Get())
        t->text = engine::Format(Tr("Video +{0}"), adCoins_);
    if (engine::Button* b = btnAd.Get())
        b->gameObject().SetActive(offer);
}

void PlayerStatisticPanel::ClickAd() {
    if (adCoins_ < 25)
        return;
    // Hidden before the video starts, so a second click cannot ask for another.
    if (engine::Button* b = btnAd.Get())
        b->gameObject().SetActive(false);
    const engine::WeakRef<PlayerStatisticPanel> self = this;
    context_->services.ads->ShowSdkRewardedVideoAds(VideoAdType::EndGame, adCoins_, [self](bool watched) {
        PlayerStatisticPanel* p = self.Get();
        if (!p)
            return;
        // A video not watched through brings the offer back, but only if the panel is still open.
        if (watched)
            p->SuccessVideoAds();
        else if (engine::Button* b = p->btnAd.Get())
            b->gameObject().SetActive(p->shown_);
    });
}

void PlayerStatisticPanel::SuccessVideoAds() {
    if (engine::Text* t = txtCoins.Get())
        t->text = engine::Format(Tr("Earned Coin : {0}"), adCoins_);
    // Zeroed after the text has used it; ClickAd then stops at its 25-coin check.
    adCoins_ = 0;
    if (engine::Button* b = btnAd.Get())
        b->gameObject().SetActive(false);
}

void PlayerStatisticPanel::ClickExit() {
    gameObject().SetActive(false);
    if (shown_ && context_->screens)
        context_->screens->Remove(*this);
    shown_ = false;
}

bool PlayerStatisticPanel::OnAction(engine::GameAction action) {
    if (action == engine::GameAction::Throw || action == engine::GameAction::Pause)
        ClickExit();
    return true;
}

bool PlayerStatisticPanel::OnPointer(const engine::PointerEvent& /*event*/) {
    return true;
}

void PlayerStatisticPanel::OnDestroy() {
    if (shown_ && context_->screens)
        context_->screens->Remove(*this);
}
