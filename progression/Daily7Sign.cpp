/*
 * Draws the week's sheet held by Daily7SignManager and turns taps into calls on it, keeping for
 * itself just the bar's animation and the running-video flag. Build creates the widgets and stores
 * weak references to them; RefreshUI fills them on enable and after a sign-in or a claimed chest.
 * SignToday and GetTotalSignReward let the manager pay and store first, then write the result into
 * one shared pop-up and redraw, since the redraw reads the changed sheet. From that pop-up
 * OfferDouble shows the double button, GetDoubleByViode starts the video, and OnPlayAdSuccess or
 * Skip ends it.
 */
#include "progression/Daily7Sign.h"

#include "common/GameContext.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/locale/Localization.h"
#include "engine/render/SpriteAssets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameDataPotint.h"
#include "menu/MenuUIManager.h"
#include "menu/MenuWidgets.h"
#include "net/AnalyticsCatalogue.h"
#include "net/CommonGatherData.h"
#include "progression/Daily7SignManager.h"
#include "progression/ProgressionText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace MenuWidgets;

namespace {

const char* kDayKeys[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr engine::Color kCellNormal{0.16f, 0.23f, 0.36f, 1.0f};
constexpr engine::Color kCellMissed{0.22f, 0.22f, 0.25f, 1.0f};
constexpr engine::Color kCellToday{0.98f, 0.78f, 0.25f, 1.0f};

// The price of an owned item, paid instead of it.
std::pair<int, int> ItemPrice(bool isSkin, int id) {
    const GameDataPotint* data = GameDataPotint::Instance();
    // Without the data table, or with an id it does not list, the price is {0, 0}, and ClaimChest
    // then pays nothing for the owned item.
    if (!data)
        return {0, 0};
    if (isSkin) {
        if (const SkinCfg* cfg = data->FindSkinCfg(static_cast<SKINTYPE>(id)))
            return {cfg->CoinPrice, cfg->DiamondPrice};
    } else if (const WeaponCfg* cfg = data->FindWeaponCfg(static_cast<WEAPONTYPE>(id))) {
        return {cfg->CoinPrice, cfg->DiamondPrice};
    }
    return {0, 0};
}

}  // namespace

// The day or the sheet may have changed while the panel was hidden, so it is redrawn on enable,
// with the bar set at once.
void Daily7Sign::OnEnable() {
    RefreshUI();
}

void Daily7Sign::RefreshUI(bool isAfterSign) {
    Daily7SignManager& sign = Daily7SignManager::Instance();
    const Daily7SignData& sheet = sign.Data();
    // ConverWeek turns Sunday's 0 into 7, so less one the index runs from Monday 0 to Sunday 6:
    // Wednesday is 3 and gives cell 2.
    const int today = Daily7SignManager::ConverWeek(engine::Clock::DayOfWeek()) - 1;  // 0 Monday
    for (int i = 0; i < 7; ++i) {
        // Cells start at Monday but the sheet's keys start at Sunday: cell 0 reads key "1", and
        // cell 6 reads (6 + 1) % 7, key "0".
        const auto it = sheet.DayOfWeekState.find(std::to_string((i + 1) % 7));
        // A missing key is drawn like an unsigned day, while isTodayNeedToSign logs it as an error
        // and reports that signing is not due.
        const int state = it == sheet.DayOfWeekState.end() ? Daily7SignManager::NotSigned : it->second;
        DayCell& cell = Days[static_cast<std::size_t>(i)];
        // The markers go off first, so one left on from an earlier day disappears; today's is set
        // after the loop.
        if (engine::GameObject* marker = cell.marker.Get())
            marker->SetActive(false);
        if (engine::Image* icon = cell.stateIcon.Get()) {
            icon->gameObject().SetActive(state != Daily7SignManager::NotSigned);
            icon->sprite = engine::SpriteAssets::Get(state == Daily7SignManager::Signed ? "UI/SignIn/tick"
                                                                                        : "UI/SignIn/cross");
        }
        // Today's colour wins over the missed one. A signed day keeps the normal colour and is
        // told apart by its tick.
        if (engine::Image* bg = cell.background.Get())
            bg->color =
                i == today ? kCellToday : (state == Daily7SignManager::Missed ? kCellMissed : kCellNormal);
    }
    // One answer drives both the marker and the sign button, so they go off together once today is
    // signed.
    const bool due = sign.isTodayNeedToSign();
    if (engine::GameObject* marker = Days[static_cast<std::size_t>(today)].marker.Get())
        marker->SetActive(due);
    if (engine::Button* b = btnSign.Get())
        b->interactable = due;
    if (engine::Image* bar = processSignSlider.Get()) {
        // Three signed days give 3 / 7, about 0.43. The cap keeps the bar at full when the test
        // switch lets the total pass 7.
        barTarget_ = static_cast<float>(std::min(7, sheet.TotalSignDays)) / 7.0f;
        // The start value has to be read before fillAmount is overwritten below. A barTime_ of 0
        // starts the fill in Update and -1 means at rest, so a plain refresh during the animation
        // ends it and jumps to the target.
        barFrom_ = bar->fillAmount;
        barTime_ = isAfterSign ? 0.0f : -1.0f;
        if (!isAfterSign)
            bar->fillAmount = barTarget_;
    }
    if (engine::Text* t = txtTotalSignDays.Get())
        t->text = ProgressionText::Format(engine::Localization::Translate("{0} Day", "{0} Day"),
                                          sheet.TotalSignDays);
    for (int k = 0; k < 3; ++k) {
        // k of 0, 1 and 2 gives 3, 5 and 7 days. Build fills totalSignReward and chestTicks by the
        // same formula, so both places must change together.
        const int days = 3 + 2 * k;
        const bool pending = std::find(sheet.TotalSignReward.begin(), sheet.TotalSignReward.end(), days) !=
                             sheet.TotalSignReward.end();
        engine::Button* chest = totalSignReward[static_cast<std::size_t>(k)].Get();
        if (!chest)
            continue;
        chest->interactable = pending;
        // The sheet stores pending chests but not claimed ones, so a claim is inferred. With 5
        // signed days and a list of just 5, chest 3 is claimed, chest 5 can be opened, and chest 7
        // is neither and stays bright but dead.
        const bool claimed = !pending && sheet.TotalSignDays >= days;
        if (auto* image = chest->gameObject().GetComponent<engine::Image>())
            image->color = engine::Color{1.0f, 1.0f, 1.0f, claimed ? 0.35f : 1.0f};
        if (engine::GameObject* tick = chestTicks[static_cast<std::size_t>(k)].Get())
            tick->SetActive(claimed);
    }
}

void Daily7Sign::Update() {
    if (engine::Image* bar = processSignSlider.Get(); bar && barTime_ >= 0.0f) {
        // Unscaled time keeps the bar and the chests moving even when the game's time scale is
        // zero.
        barTime_ += engine::Time::UnscaledDeltaTime();
        // Progress is clamped so that a long frame cannot overshoot. Going from 2/7 to 3/7, after
        // 0.25 s k is 0.5 and the bar stands at 2.5/7; at k = 1 the animation switches itself off.
        const float k = std::min(1.0f, barTime_ / 0.5f);
        bar->fillAmount = barFrom_ + (barTarget_ - barFrom_) * k;
        if (k >= 1.0f)
            barTime_ = -1.0f;
    }
    // Chests that can be opened wobble.
    const float t = static_cast<float>(engine::Time::UnscaledTime());
    for (const auto& ref : totalSignReward) {
        if (engine::Button* chest = ref.Get()) {
            // The swing is 8 degrees to either side, about 1.4 times a second. Other chests get
            // angle 0, which straightens one that was opened in mid-swing.
            const float angle = chest->interactable ? 8.0f * std::sin(t * 9.0f) : 0.0f;
            chest->transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
        }
    }
}

void Daily7Sign::SignToday() {
    // The manager decides whether signing is due, so a second tap on the same day gets no value
    // and leaves the pop-up untouched.
    const std::optional<int> coins = Daily7SignManager::Instance().SignAndPay();
    if (!coins)
        return;
    if (engine::Text* t = txtRewardCoinCount.Get())
        t->text = ProgressionText::Format("X{0}", *coins);
    if (engine::Image* pic = tipsPicture.Get())
        pic->sprite = engine::SpriteAssets::Get("UI/Menu/coin");
    if (engine::GameObject* tips = GetTips.Get())
        tips->SetActive(true);
    // SignAndPay adds the coins without the coin event, so the menu's coin text has to be
    // refreshed by hand.
    if (MenuUIManager* menu = MenuUIManager::instance())
        menu->UpdateCoinText();
    // The sheet already counts today here, so the bar runs from its old fill to the new one.
    RefreshUI(true);
    if (audio)
        audio->PlaySound("Sign");
    // Sunday comes first because the table is indexed by DayOfWeek(), unlike kDayKeys, which
    // follows the cells.
    static const char* kWeekdays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                       "Thursday", "Friday", "Saturday"};
    const Daily7SignData& sheet = Daily7SignManager::Instance().Data();
    engine::DateTime created;
    // The weekday sent is that of the sheet's creation time in local time; the clock's weekday
    // stands in when the text cannot be parsed.
    const int weekday = engine::DateTime::TryParseIso8601(sheet.LasetReFreshTime, created)
                            ? created.ToLocalTime().DayOfWeek()
                            : engine::Clock::DayOfWeek();
    // Through the gatherer, so the record carries the login day like every attribute event.
    CommonGatherData::CustomSetEvent(
        AnalyticsCatalogue::Check_In,
        std::vector<std::string>{AnalyticsCatalogue::day_of_week, AnalyticsCatalogue::total_sign},
        std::vector<std::string>{kWeekdays[weekday], std::to_string(sheet.TotalSignDays)});
    OfferDouble();
}

void Daily7Sign::OfferDouble() {
    // The null test on context comes first, as the later terms depend on it. The button is set
    // either way, so an offer left from an earlier pop-up goes away when no video is ready.
    const bool ready = context && !isplaying && context->services.ads->CanShowWeightRewardAD();
    if (engine::Button* b = btnDouble.Get())
        b->gameObject().SetActive(ready);
}

void Daily7Sign::GetDoubleByViode() {
    // Asked again at the tap, because the video that was ready when the button appeared may be
    // gone by now.
    if (!context || isplaying || !context->services.ads->CanShowWeightRewardAD())
        return;
    IAds& ads = context->services.ads.Get();
    // Marked only once a video runs: a refused start leaves the double to try again.
    if (!ads.ShowWeightRewardAD("Skin"))
        return;
    isplaying = true;
    // The video can outlive the panel. The weak reference turns a late callback into a no-op
    // instead of a call on a destroyed object.
    const engine::WeakRef<Daily7Sign> self = this;
    ads.CompleteRewardedAdToEarnReward([self] {
        if (Daily7Sign* p = self.Get())
            p->OnPlayAdSuccess();
    });
    ads.SkipRewardedAd([self] {
        if (Daily7Sign* p = self.Get())
            p->Skip();
    });
    if (engine::Button* b = btnDouble.Get())
        b->gameObject().SetActive(false);
}

void Daily7Sign::OnPlayAdSuccess() {
    isplaying = false;
    Daily7SignManager& manager = Daily7SignManager::Instance();
    // PayDouble pays once per reward and returns false after that, so a repeated callback changes
    // neither the wallet nor the text.
    if (manager.PayDouble()) {
        // The text shows the sum of both payments, while PayDouble adds just the second one: after
        // a sign-in of 140 coins it reads X280.
        if (engine::Text* t = txtRewardCoinCount.Get())
            t->text = ProgressionText::Format("X{0}", 2 * manager.LastShownAmount());
        // The doubled reward may be coins or diamonds, so both texts are refreshed.
        if (MenuUIManager* menu = MenuUIManager::instance()) {
            menu->UpdateCoinText();
            menu->UpdataDiamondText();
        }
        if (audio)
            audio->PlaySound("RewardChime");
    }
    if (engine::Button* b = btnDouble.Get())
        b->gameObject().SetActive(false);
}

// Nothing is paid and the button goes away; the next sign-in or diamond chest can offer a double
// again.
void Daily7Sign::Skip() {
    isplaying = false;
    if (engine::Button* b = btnDouble.Get())
        b->gameObject().SetActive(false);
}

void Daily7Sign::GetTotalSignReward(int totalDay) {
    // ItemPrice is passed in so that the manager can value an owned item without knowing the
    // game's data table.
    const auto reward = Daily7SignManager::Instance().ClaimChest(totalDay, ItemPrice);
    if (!reward)
        return;
    std::string text;
    std::string picture = "UI/Menu/diamond";
    if (reward->diamonds > 0) {
        text = ProgressionText::Format("X{0}", reward->diamonds);
    } else if (reward->alreadyOwned) {
        // ClaimChest fills at most one of the two amounts, coins before diamonds. If the item has
        // no price at all, the text is X0 beside the diamond picture.
        text = ProgressionText::Format(
            "X{0}", reward->coinsInstead > 0 ? reward->coinsInstead : reward->diamondsInstead);
        picture = reward->coinsInstead > 0 ? "UI/Menu/coin" : "UI/Menu/diamond";
    } else {
        // The pop-up names the kind of item, not the item itself, and shows the chest picture for
        // both kinds.
        text = engine::Localization::Translate(reward->isSkin ? "New skin!" : "New weapon!");
        picture = "UI/SignIn/chest";
    }
    if (engine::Text* t = txtRewardCoinCount.Get())
        t->text = text;
    if (engine::Image* pic = tipsPicture.Get())
        pic->sprite = engine::SpriteAssets::Get(picture);
    if (engine::GameObject* tips = GetTips.Get())
        tips->SetActive(true);
    if (MenuUIManager* menu = MenuUIManager::instance()) {
        menu->UpdateCoinText();
        menu->UpdataDiamondText();
    }
    if (audio)
        audio->PlaySound("SpecialReward");
    // The chest has left the pending list by now, so this redraw fades it, shows its tick and
    // stops its wobble.
    RefreshUI();
    // Diamonds are the one chest reward that can be doubled. For items the button is hidden
    // explicitly, since an earlier pop-up may have left it on.
    if (reward->diamonds > 0)
        OfferDouble();
    else if (engine::Button* b = btnDouble.Get())
        b->gameObject().SetActive(false);
}

engine::GameObject& Daily7Sign::Build(engine::Scene& scene, engine::GameObject& parent, MenuUIManager& menu,
                                      engine::AudioSystem* audio) {
    // Returns the panel's root object. The context is not set here, so the caller has to assign it
    // before a double can be offered.
    engine::Image& back = Panel(scene, parent, "signPanel", {980.0f, 1240.0f}, {0.0f, 0.0f});
    engine::GameObject& root = back.gameObject();
    auto& panel = root.AddComponent<Daily7Sign>();
    panel.audio = audio;
    Label(scene, root, "Weekly Sign-in", 80.0f, {900.0f, 120.0f}, {0.0f, 520.0f}, true,
          engine::TextAnchor::MiddleCenter, kGold);
    // The button handlers in this method capture weak references, not the objects themselves, so a
    // tap after the target is gone does nothing.
    const engine::WeakRef<MenuUIManager> menuRef = &menu;
    IconButton(
        scene, root, "close", "UI/Tasks/close", {100.0f, 100.0f}, {410.0f, 540.0f},
        [menuRef] {
            if (MenuUIManager* m = menuRef.Get())
                m->ClickSignPanelState(false);
        },
        true);
    // Four cells stand in the upper row, at x -345, -115, 115 and 345, and three in the lower one,
    // at -230, 0 and 230. Their order must stay Monday first, as RefreshUI counts on it.
    for (int i = 0; i < 7; ++i) {
        const float x =
            i < 4 ? -345.0f + 230.0f * static_cast<float>(i) : -230.0f + 230.0f * static_cast<float>(i - 4);
        const float y = i < 4 ? 300.0f : 40.0f;
        engine::Image& cell = Panel(scene, root, "day", {210.0f, 230.0f}, {x, y}, kCellNormal);
        cell.raycastTarget = false;
        Label(scene, cell.gameObject(), kDayKeys[i], 46.0f, {200.0f, 60.0f}, {0.0f, 75.0f}, true,
              engine::TextAnchor::MiddleCenter, kWhite);
        engine::RectTransform& coinRt =
            Node(scene, cell.gameObject(), "coin", {90.0f, 90.0f}, {0.0f, -20.0f});
        auto& coin = coinRt.gameObject().AddComponent<engine::Image>();
        coin.sprite = engine::SpriteAssets::Get("UI/Menu/coin");
        coin.preserveAspect = true;
        coin.raycastTarget = false;
        engine::RectTransform& markRt =
            Node(scene, cell.gameObject(), "marker", {200.0f, 50.0f}, {0.0f, -85.0f});
        Label(scene, markRt.gameObject(), "Today", 38.0f, {200.0f, 50.0f}, {0.0f, 0.0f}, true,
              engine::TextAnchor::MiddleCenter, kInk);
        engine::RectTransform& iconRt =
            Node(scene, cell.gameObject(), "state", {120.0f, 120.0f}, {0.0f, -20.0f});
        auto& icon = iconRt.gameObject().AddComponent<engine::Image>();
        icon.preserveAspect = true;
        icon.raycastTarget = false;
        // The state icon gets no sprite here; RefreshUI picks the tick or the cross and decides
        // whether it shows.
        panel.Days[static_cast<std::size_t>(i)] = {&cell, &icon, &markRt.gameObject()};
    }
    engine::RectTransform& barRt = Node(scene, root, "signBar", {720.0f, 46.0f}, {-60.0f, -150.0f});
    auto& trough = barRt.gameObject().AddComponent<engine::Image>();
    trough.sprite = engine::SpriteAssets::Get("UI/Tasks/bar");
    trough.color = engine::Color{0.04f, 0.06f, 0.1f, 1.0f};
    trough.raycastTarget = false;
    engine::RectTransform& fillRt = Node(scene, barRt.gameObject(), "fill", {720.0f, 46.0f}, {0.0f, 0.0f});
    auto& fill = fillRt.gameObject().AddComponent<engine::Image>();
    fill.sprite = engine::SpriteAssets::Get("UI/Tasks/bar");
    fill.color = kTeal;
    // RefreshUI and Update drive the bar through fillAmount, which takes effect on an image of the
    // Filled type.
    fill.type = engine::Image::Type::Filled;
    fill.raycastTarget = false;
    panel.processSignSlider = &fill;
    panel.txtTotalSignDays = &Label(scene, root, "", 44.0f, {200.0f, 60.0f}, {410.0f, -150.0f}, false,
                                    engine::TextAnchor::MiddleCenter);
    const engine::WeakRef<Daily7Sign> self = &panel;
    for (int k = 0; k < 3; ++k) {
        const int days = 3 + 2 * k;
        // Chests stand under the bar at the 3, 5 and 7 day marks.
        const float x = -420.0f + 720.0f * static_cast<float>(days) / 7.0f;
        engine::Button& chest =
            IconButton(scene, root, "chest", "UI/SignIn/chest", {150.0f, 150.0f}, {x, -270.0f}, [self, days] {
                if (Daily7Sign* p = self.Get())
                    p->GetTotalSignReward(days);
            });
        Label(scene, chest.gameObject(), std::to_string(days), 40.0f, {80.0f, 50.0f}, {0.0f, -90.0f}, false);
        engine::RectTransform& tickRt = Node(scene, chest.gameObject(), "tick", {90.0f, 90.0f}, {0.0f, 0.0f});
        auto& tick = tickRt.gameObject().AddComponent<engine::Image>();
        tick.sprite = engine::SpriteAssets::Get("UI/SignIn/tick");
        // The tick lies over the chest button and must not catch taps meant for it.
        tick.raycastTarget = false;
        panel.totalSignReward[static_cast<std::size_t>(k)] = &chest;
        panel.chestTicks[static_cast<std::size_t>(k)] = &tickRt.gameObject();
    }
    panel.btnSign =
        &TextButton(scene, root, "sign", "Sign in", {420.0f, 150.0f}, {0.0f, -470.0f}, kGold, [self] {
            if (Daily7Sign* p = self.Get())
                p->SignToday();
        });
    engine::Image& tips = Panel(scene, root, "GetTips", {700.0f, 520.0f}, {0.0f, 0.0f},
                                engine::Color{0.06f, 0.09f, 0.16f, 0.98f});
    Label(scene, tips.gameObject(), "Reward", 70.0f, {640.0f, 100.0f}, {0.0f, 170.0f}, true,
          engine::TextAnchor::MiddleCenter, kGold);
    engine::RectTransform& picRt =
        Node(scene, tips.gameObject(), "picture", {150.0f, 150.0f}, {-130.0f, 10.0f});
    auto& pic = picRt.gameObject().AddComponent<engine::Image>();
    pic.preserveAspect = true;
    pic.raycastTarget = false;
    panel.tipsPicture = &pic;
    panel.txtRewardCoinCount = &Label(scene, tips.gameObject(), "", 64.0f, {360.0f, 120.0f}, {110.0f, 10.0f},
                                      false, engine::TextAnchor::MiddleLeft, kGold);
    const engine::WeakRef<engine::GameObject> tipsRef = &tips.gameObject();
    // OK just hides the pop-up. The double button is a child of it, so an unused double goes out
    // of reach at the same time.
    TextButton(scene, tips.gameObject(), "ok", "OK", {260.0f, 120.0f}, {-150.0f, -170.0f}, kGold, [tipsRef] {
        if (engine::GameObject* t = tipsRef.Get())
            t->SetActive(false);
    });
    engine::Button& twice = TextButton(scene, tips.gameObject(), "double", "Double", {260.0f, 120.0f},
                                       {150.0f, -170.0f}, kTeal, [self] {
                                           if (Daily7Sign* p = self.Get())
                                               p->GetDoubleByViode();
                                       });
    twice.gameObject().SetActive(false);
    panel.btnDouble = &twice;
    tips.gameObject().SetActive(false);
    panel.GetTips = &tips.gameObject();
    return root;
}
