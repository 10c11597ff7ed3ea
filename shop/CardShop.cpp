/*
 * Keeps the single action button of a card-list shop, and the state drawn on its cards, in step
 * with the list's front card, the profile and the wallet. List moves, wallet changes and item
 * events all lead to OnIdxChange, which asks the derived shop for the offer, picks a
 * ShopButtonState and redraws the cards. Buy and Euqip act on the card remembered in cur_ and,
 * once past their checks, end with a Refresh. Prices, ownership and payment come from the virtual
 * methods, so a derived shop supplies the data and this class the flow.
 */
#include "shop/CardShop.h"

#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenStack.h"
#include "engine/ui/Text.h"
#include "menu/AudioController.h"
#include "menu/DialogTips.h"
#include "profile/UserData.h"
#include "shop/ScrollerLineCtrl.h"
#include "shop/ShopCard.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr float kShakeWaves = 3.0f;

// The comparison is strict: a wallet of exactly 500 can pay a price of 500. A price of 0 is not
// short on an empty wallet, so RefreshCards can ask about unpriced cards too.
bool ShopShortOf(int price, bool diamonds) {
    const Zanth::UserInfo& info = Zanth::UserData::Instance().SelfData();
    return (diamonds ? info.DaimondCount : info.CoinCount) < price;
}

}  // namespace

// With no list the count is 0, which makes OnIdxChange reject each index and RefreshCards loop
// over nothing.
int CardShop::CardCount() const {
    const ScrollerLineCtrl* line = scrollerLineCtrl.Get();
    return line ? line->CardCount() : 0;
}

ShopCard* CardShop::CardAt(int index) const {
    const ScrollerLineCtrl* line = scrollerLineCtrl.Get();
    engine::GameObject* card = line ? line->Card(index) : nullptr;
    ShopCard* shopCard = card ? card->GetComponent<ShopCard>() : nullptr;
    // Runs before a card is handed out, and RefreshCards comes through here on each Refresh, so
    // the same card gets this call many times.
    if (shopCard)
        shopCard->EnsureDisplayed();
    return shopCard;
}

void CardShop::Start() {
    if (ScrollerLineCtrl* line = scrollerLineCtrl.Get()) {
        // The cards must be laid out before the Refresh below, which needs a card count and a
        // front card.
        line->SetChild();
        line->OnIdxChange.Subscribe(*this, [this](int index) {
            // A list move can finish after the panel is hidden. It is dropped here, and the
            // Refresh in OnEnable catches up on the next showing.
            if (gameObject().activeInHierarchy())
                OnIdxChange(index);
        });
    }
    Refresh();
}

void CardShop::OnEnable() {
    // The flag pairs each subscription with one removal, so a repeated enable cannot leave
    // handlers that OnDisable has no token for.
    if (!subscribed_) {
        auto refresh = [this](int) { Refresh(); };
        auto wallet = [this](int, int, bool) { Refresh(); };
        tokens_[0] = GotEvent().Subscribe(*this, refresh);
        tokens_[1] = UseEvent().Subscribe(*this, refresh);
        tokens_[2] = Zanth::UserData::actOnCoinChange.Subscribe(*this, wallet);
        tokens_[3] = Zanth::UserData::actOnDaimondChange.Subscribe(*this, wallet);
        subscribed_ = true;
    }
    // Items can be got while the panel is hidden (rewards, the weapon grant raises no event).
    Refresh();
    if (context_ && context_->screens)
        context_->screens->Push(*this, *this);
}

void CardShop::OnDisable() {
    if (subscribed_) {
        GotEvent().Unsubscribe(tokens_[0]);
        UseEvent().Unsubscribe(tokens_[1]);
        Zanth::UserData::actOnCoinChange.Unsubscribe(tokens_[2]);
        Zanth::UserData::actOnDaimondChange.Unsubscribe(tokens_[3]);
        subscribed_ = false;
    }
    if (context_ && context_->screens)
        context_->screens->Remove(*this);
}

void CardShop::Refresh() {
    if (const ScrollerLineCtrl* line = scrollerLineCtrl.Get())
        OnIdxChange(line->curMaxIdx);
}

void CardShop::OnIdxChange(int index) {
    // An index outside the list keeps the previous card and button. This also covers a Refresh
    // that comes before the list has collected its cards.
    if (index < 0 || index >= CardCount())
        return;
    cur_ = index;
    const ShopOffer offer = OfferAt(index);
    ShopButtonState state = ShopButtonState::NotForSale;
    // The order of the tests decides the button. In use comes before owned, because an item that
    // is both must not offer Equip, and coins come before diamonds: an offer of 300 coins or 20
    // diamonds shows the coin button.
    if (offer.valid && InUse(offer.id)) {
        state = ShopButtonState::Using;
    } else if (offer.valid && Owned(offer.id)) {
        state = ShopButtonState::Equip;
    } else if (offer.valid && offer.coinPrice > 0) {
        state = ShopButtonState::BuyCoin;
        if (engine::Text* text = txtCoinNeed.Get()) {
            text->text = std::to_string(offer.coinPrice);
            text->color =
                ShopShortOf(offer.coinPrice, false) ? settings.shortPriceColor : settings.priceColor;
        }
    } else if (offer.valid && offer.diamondPrice > 0) {
        state = ShopButtonState::BuyDiamond;
        if (engine::Text* text = txtDiamodNeed.Get()) {
            text->text = std::to_string(offer.diamondPrice);
            text->color =
                ShopShortOf(offer.diamondPrice, true) ? settings.shortPriceColor : settings.priceColor;
        }
    }
    ShowButtons(state);
    RefreshCards();
    // Runs on every Refresh as well as on a real change of card, so an override must accept the
    // same index repeatedly.
    OnCentred(index);
}

void CardShop::ShowButtons(ShopButtonState state) {
    // Buy and OnAction read this field, not the button objects, so it is set even when a button
    // reference is empty.
    state_ = state;
    const std::pair<engine::WeakRef<engine::GameObject>*, ShopButtonState> buttons[] = {
        {&btnUsing, ShopButtonState::Using},
        {&btnEquio, ShopButtonState::Equip},
        {&btnToBuyCoin, ShopButtonState::BuyCoin},
        {&btnToBuyDiamond, ShopButtonState::BuyDiamond},
        {&notForSale, ShopButtonState::NotForSale}};
    for (const auto& [button, shows] : buttons) {
        if (engine::GameObject* b = button->Get())
            b->SetActive(shows == state);
    }
}

void CardShop::RefreshCards() {
    for (int i = 0; i < CardCount(); ++i) {
        ShopCard* card = CardAt(i);
        if (!card)
            continue;
        const ShopOffer offer = OfferAt(i);
        const bool owned = offer.valid && Owned(offer.id);
        // Same preference as in OnIdxChange: diamonds count only when there is no coin price, so a
        // card and the action button quote the same currency.
        const bool diamonds = offer.coinPrice <= 0 && offer.diamondPrice > 0;
        const int price = diamonds ? offer.diamondPrice : offer.coinPrice;
        card->ShowState(offer.valid && InUse(offer.id), owned, offer.valid ? price : 0, diamonds,
                        ShopShortOf(price, diamonds), settings.priceColor, settings.shortPriceColor);
    }
}

void CardShop::Euqip() {
    const ShopOffer offer = CurrentOffer();
    // Checked again because this is public and can be called whatever button is showing.
    if (!offer.valid || !Owned(offer.id) || InUse(offer.id))
        return;
    // The menu character changes only after the profile has accepted the item, so the two stay in
    // agreement.
    if (EquipId(offer.id))
        Dress(offer.id);
    Refresh();
}

void CardShop::BuybyCoin() {
    Buy(false);
}

void CardShop::BuybyDaimond() {
    Buy(true);
}

void CardShop::Buy(bool diamonds) {
    // Only what the button offers: an item in use, owned or not for sale is never charged.
    if (state_ != (diamonds ? ShopButtonState::BuyDiamond : ShopButtonState::BuyCoin))
        return;
    const ShopOffer offer = CurrentOffer();
    const int price = diamonds ? offer.diamondPrice : offer.coinPrice;
    if (!offer.valid || price <= 0)
        return;
    // Read before BuyWith so that it describes the wallet at the moment of the click. With 300
    // coins and a price of 500 the failed purchase shakes the button; a refusal for another reason
    // gives no shake or sound.
    const bool shortOfMoney = ShopShortOf(price, diamonds);
    if (BuyWith(diamonds, offer.id, price)) {
        if (Zanth::DialogTips* tips = Zanth::DialogTips::Instance())
            tips->ShowGotTips(IconAt(cur_));
    } else if (shortOfMoney) {
        if (engine::GameObject* button = (diamonds ? btnToBuyDiamond : btnToBuyCoin).Get())
            Shake(*button);
        Zanth::AudioController::Instance().PlaySound(kOutOfCountSound);
    }
    Refresh();
}

// Moves the button sideways in a fading wave and puts it back. Only one shake runs at a time,
// tracked by shakeTween_, shaking_ and shakeRestX_.
void CardShop::Shake(engine::GameObject& button) {
    auto* rt = button.GetComponent<engine::RectTransform>();
    if (!rt)
        return;
    engine::TweenManager& tweens = scene().tweens();
    // A shake already running returns its button to rest before the next one starts.
    if (tweens.IsTweening(shakeTween_)) {
        tweens.Cancel(shakeTween_);
        if (engine::GameObject* old = shaking_.Get())
            if (auto* oldRt = old->GetComponent<engine::RectTransform>())
                oldRt->SetAnchoredPosition({shakeRestX_, oldRt->anchoredPosition().y});
    }
    shaking_ = &button;
    // Must follow the reset above: read in the middle of a shake, this would take a displaced x as
    // the rest position and the button would drift with each failed purchase.
    shakeRestX_ = rt->anchoredPosition().x;
    // The callbacks hold a weak reference and copies of the numbers, so they depend neither on the
    // button still existing nor on a later shake's fields.
    const engine::WeakRef<engine::RectTransform> target = rt;
    const float restX = shakeRestX_;
    const float distance = settings.shakeDistance;
    shakeTween_ =
        tweens.Value(&button, 0.0f, 1.0f, settings.shakeSeconds)
            .SetIgnoreTimeScale(true)
            .OnUpdate([target, restX, distance](float t) {
                if (engine::RectTransform* r = target.Get()) {
                    // Three full sine waves over t from 0 to 1, shrinking by 1 - t. With a
                    // distance of 12, t = 0.25 gives sin(1.5 pi) = -1, so the offset is -12 * 0.75
                    // = -9.
                    const float wave = std::sin(t * kShakeWaves * 2.0f * std::numbers::pi_v<float>);
                    r->SetAnchoredPosition({restX + wave * distance * (1.0f - t), r->anchoredPosition().y});
                }
            })
            .OnComplete([target, restX] {
                if (engine::RectTransform* r = target.Get())
                    r->SetAnchoredPosition({restX, r->anchoredPosition().y});
            })
            .id();
}

bool CardShop::OnAction(engine::GameAction action) {
    ScrollerLineCtrl* line = scrollerLineCtrl.Get();
    switch (action) {
        case engine::GameAction::SteerLeft:
            // True moves the list to the right, which brings the card on the left to the front.
            if (line)
                line->BtnController(true);
            break;
        case engine::GameAction::SteerRight:
            if (line)
                line->BtnController(false);
            break;
        case engine::GameAction::Throw:
            // Using and NotForSale have no branch, so the key does nothing for them but still
            // counts as handled.
            if (state_ == ShopButtonState::Equip)
                Euqip();
            else if (state_ == ShopButtonState::BuyCoin)
                BuybyCoin();
            else if (state_ == ShopButtonState::BuyDiamond)
                BuybyDaimond();
            break;
        case engine::GameAction::Pause:
            if (onClose)
                onClose();
            break;
        case engine::GameAction::ToggleFrameStats:
        case engine::GameAction::ToggleFullscreen:
            // Returning false marks these two as not handled by the panel.
            return false;
        default:
            break;
    }
    // The panel covers the menu: nothing below acts while it is open.
    return true;
}
