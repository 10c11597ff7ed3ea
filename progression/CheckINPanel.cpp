/*
 * Builds the check-in calendar window and runs its buttons. Build creates the cells and wires the
 * buttons, Init binds cells to table rows, and RefreshUI and SetButtonAni redraw cells and buttons
 * from CheckINManager's current state. A plain press goes straight to CheckIN; the double goes
 * through DoubleGet and a rewarded video, whose completion sets the multiplier and then calls the
 * same CheckIN. The manager's total-changed event redraws the cells while the panel is enabled.
 */
#include "progression/CheckINPanel.h"

#include "common/GameContext.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/locale/Localization.h"
#include "engine/render/SpriteAssets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/MenuUIManager.h"
#include "menu/MenuWidgets.h"
#include "net/CustomAnalytics.h"
#include "net/FireAnalytices.h"
#include "net/GooglePlayManager.h"
#include "progression/CheckINManager.h"
#include "progression/ProgressionText.h"

using namespace MenuWidgets;

namespace {
constexpr int kColumns = 6;
// Thirty cells in six columns give five rows.
constexpr int kCells = 30;
}  // namespace

// Sets what stays fixed for a day: number, picture, amount and base colour. RefreshUI adds the
// progress on top, so it has to run after this.
void DayItemCtrl::Init(const CheckINConfig& cfg) {
    day = cfg.Day;
    engine::Image* bg = img_bg.Get();
    if (bg)
        bg->color = colorNor;
    engine::Image* pic = img_G_T.Get();
    std::string count;
    switch (cfg.RewardType) {
        case CheckINConfig::Game:
            count = engine::Localization::Translate("game", "Play");
            if (pic)
                pic->sprite = engine::SpriteAssets::Get("UI/SignIn/gamepad");
            break;
        case CheckINConfig::Skin:
            count = "x1";
            if (pic)
                pic->sprite = engine::SpriteAssets::Get("UI/SignIn/skin");
            if (bg)
                bg->color = colorGood;
            break;
        case CheckINConfig::Diamonds:
            count = "x" + std::to_string(cfg.RewardKeyPoints);
            if (pic)
                pic->sprite = engine::SpriteAssets::Get("UI/Menu/diamond");
            break;
        // Coins and any reward type without a case of its own are drawn as coins.
        default:
            count = "x" + std::to_string(cfg.RewardKeyPoints);
            if (pic)
                pic->sprite = engine::SpriteAssets::Get("UI/Menu/coin");
            break;
    }
    // Day 15 gets the highlight colour whatever it pays; the check follows the switch so that it
    // has the last word.
    if (day == 15 && bg)
        bg->color = colorGood;
    if (engine::Text* t = txt_Count.Get())
        t->text = count;
    if (engine::Text* t = txt_Day.Get())
        t->text = ProgressionText::Format(engine::Localization::Translate("check_day", "Day {0}"), day);
}

// Mask and frame are both cleared first, so a cell can move from framed to done. The dimmed
// background is not undone here; only Init sets the base colour again.
void DayItemCtrl::RefreshUI() {
    if (engine::GameObject* mask = GotMask.Get())
        mask->SetActive(false);
    if (engine::GameObject* edge = selectEdge.Get())
        edge->SetActive(false);
    CheckINManager& manager = CheckINManager::Instance();
    const int n = manager.GetCurNeedCheckDay();
    const bool due = manager.CheckTotalDayOfCheckIN() != -1;
    // With 6 days done and today still open, n is 7 and due is true: days 1 to 6 are done and 7 is
    // framed. Once 7 is checked in, n stays 7 but due turns false, so 7 counts as done and no cell
    // is framed until the date changes.
    const bool got = day < n || (day == n && !due);
    if (got) {
        if (engine::Image* bg = img_bg.Get())
            bg->color = colorGot;
        if (engine::GameObject* mask = GotMask.Get())
            mask->SetActive(true);
    } else if (day == n) {
        if (engine::GameObject* edge = selectEdge.Get())
            edge->SetActive(true);
    }
}

void CheckINPanel::Start() {
    isHadStart_ = true;
    Init();
}

void CheckINPanel::Init() {
    const auto& rows = CheckINManager::Instance().CheckINCfg();
    for (std::size_t i = 0; i < allItems.size(); ++i) {
        DayItemCtrl* item = allItems[i].Get();
        if (!item)
            continue;
        // Cells and rows are paired by position. Cells beyond the end of the table are hidden, and
        // rows beyond the last cell are not shown.
        item->gameObject().SetActive(i < rows.size());
        if (i < rows.size())
            item->Init(rows[i]);
    }
    RefreshUI();
}

void CheckINPanel::OnEnable() {
    token_ = CheckINManager::actOnTotalCheckInDayChange.Subscribe(*this, [this](int) { RefreshUI(); });
    CurCheckDay = CheckINManager::Instance().CheckTotalDayOfCheckIN();
    engine::Log::Info("check day {}", CurCheckDay);
    // Before Start has run Init every cell still has day 0, which RefreshUI would take for a day
    // already done and dim.
    if (isHadStart_)
        RefreshUI();
    SetButtonAni();
}

void CheckINPanel::OnDisable() {
    // Pairs with the subscription in OnEnable; without it each reopening would add another
    // handler.
    CheckINManager::actOnTotalCheckInDayChange.Unsubscribe(token_);
}

void CheckINPanel::RefreshUI() {
    for (const auto& ref : allItems)
        if (DayItemCtrl* item = ref.Get(); item && item->gameObject().activeSelf())
            item->RefreshUI();
}

// Redraws everything that depends on whether a check-in is due. It must be called again after a
// check-in or a change of `isplaying`, since nothing here watches those values.
void CheckINPanel::SetButtonAni() {
    const bool due = CheckINManager::Instance().IsDue();
    if (engine::Button* b = btnCheckIn.Get())
        b->interactable = due;
    if (engine::GameObject* l = dueLabel.Get())
        l->SetActive(due);
    if (engine::GameObject* l = doneLabel.Get())
        l->SetActive(!due);
    // The order matters: `context` is tested before its ads service is used.
    const bool offer = due && !isplaying && context && context->services.ads->CanShowWeightRewardAD();
    if (engine::Button* d = btnDouble.Get())
        d->gameObject().SetActive(offer);
    // The check-in button makes room for the double beside it.
    if (engine::Button* b = btnCheckIn.Get()) {
        // At x = -170 the 460 wide button spans -400 to 60, and the 300 wide double at 250 spans
        // 100 to 400, which leaves a gap of 40. Alone, the button sits in the middle.
        if (auto* rt = b->gameObject().GetComponent<engine::RectTransform>())
            rt->SetAnchoredPosition({offer ? -170.0f : 0.0f, -620.0f});
    }
}

void CheckINPanel::CheckIN() {
    CheckINManager& manager = CheckINManager::Instance();
    // Taken before the check-in, because afterwards the manager answers -1 and the day would be
    // lost for the analytics and achievements below.
    const int d = manager.CheckTotalDayOfCheckIN();
    if (d == -1) {
        engine::Log::Error("Check in is Needn't");
        if (MenuUIManager* m = menu_.Get())
            m->ClickCheckInPanelState(false);
        // CheckINManager::CheckIn raises this itself, but this branch returns without calling it,
        // so the press is announced here.
        CheckINManager::actOnCheckIn.Raise();
        return;
    }
    // The day cells are redrawn inside this call, through the total-changed event; the code after
    // it takes care of the balances, sound and buttons.
    const std::optional<CheckINConfig> paid = manager.CheckIn(times);
    times = 1;  // a doubled check-in doubles only itself
    if (paid) {
        if (MenuUIManager* m = menu_.Get()) {
            m->UpdateCoinText();
            m->UpdataDiamondText();
        }
        if (audio)
            audio->PlaySound("Coin");
    }
    SetButtonAni();
    Singleton<FireAnalytices>::Instance().ViewPoint("CheckIn_Day " + std::to_string(d));
    if (d == 2)
        GooglePlayManager::UnlockingAchievement(GameServicesIds::achievement_check_in_2);
    else if (d == 5)
        GooglePlayManager::UnlockingAchievement(GameServicesIds::achievement_check_in_5);
}

void CheckINPanel::DoubleGet() {
    // Tested again at the press, since the video may have become unavailable after SetButtonAni
    // showed the button.
    if (isplaying || !context || !context->services.ads->CanShowWeightRewardAD())
        return;
    Singleton<FireAnalytices>::Instance().ViewPoint("CheckIn_Day_Double_Get");
    IAds& ads = context->services.ads.Get();
    if (!ads.ShowWeightRewardAD("Skin"))
        return;
    // Set before the callbacks are registered, because both of them clear it.
    isplaying = true;
    // The video can outlast the panel, so the callbacks hold a weak reference and do nothing when
    // the panel is gone.
    const engine::WeakRef<CheckINPanel> self = this;
    ads.CompleteRewardedAdToEarnReward([self] {
        if (CheckINPanel* p = self.Get())
            p->OnAdPlaySuccess();
    });
    ads.SkipRewardedAd([self] {
        if (CheckINPanel* p = self.Get())
            p->OnADSkip();
    });
    if (engine::Button* d = btnDouble.Get())
        d->gameObject().SetActive(false);
}

void CheckINPanel::OnAdPlaySuccess() {
    // Both values must be set before CheckIN: it passes `times` on to the manager, and its
    // SetButtonAni call reads `isplaying`.
    times = 2;
    isplaying = false;
    CheckIN();
    Singleton<CustomAnalytics>::Instance().Event(
        "ad_act_click_info", std::map<std::string, std::string>{{"info", "checkDouble-complete"}});
}

void CheckINPanel::OnADSkip() {
    // Cleared first so that SetButtonAni can offer the double again. The day stays unpaid and
    // `times` is not raised.
    isplaying = false;
    SetButtonAni();
    Singleton<CustomAnalytics>::Instance().Event(
        "ad_act_click_info", std::map<std::string, std::string>{{"info", "checkDouble-skip"}});
}

// Creates the whole window under `parent` and returns its root. `context` is not set here, and
// until the caller assigns it SetButtonAni keeps the double hidden.
engine::GameObject& CheckINPanel::Build(engine::Scene& scene, engine::GameObject& parent, MenuUIManager& menu,
                                        engine::AudioSystem* audio) {
    engine::Image& back = Panel(scene, parent, "checkInPanel", {1000.0f, 1500.0f}, {0.0f, 0.0f});
    engine::GameObject& root = back.gameObject();
    auto& panel = root.AddComponent<CheckINPanel>();
    panel.audio = audio;
    panel.menu_ = &menu;
    Label(scene, root, "Daily Check-in", 80.0f, {900.0f, 120.0f}, {0.0f, 650.0f}, true,
          engine::TextAnchor::MiddleCenter, kGold);
    // The close handler looks the menu up through a weak reference at each click instead of
    // keeping the raw pointer.
    const engine::WeakRef<MenuUIManager> menuRef = &menu;
    IconButton(
        scene, root, "close", "UI/Tasks/close", {100.0f, 100.0f}, {420.0f, 670.0f},
        [menuRef] {
            if (MenuUIManager* m = menuRef.Get())
                m->ClickCheckInPanelState(false);
        },
        true);
    for (int i = 0; i < kCells; ++i) {
        // Cells fill row by row from the top left: cell 0 lies at (-400, 480) and cell 29, in
        // column 5 of row 4, at (400, -280).
        const float x = -400.0f + 160.0f * static_cast<float>(i % kColumns);
        const float y = 480.0f - 190.0f * static_cast<float>(i / kColumns);
        engine::Image& cell = Panel(scene, root, "day", {148.0f, 178.0f}, {x, y});
        cell.raycastTarget = false;
        auto& item = cell.gameObject().AddComponent<DayItemCtrl>();
        item.img_bg = &cell;
        item.txt_Day = &Label(scene, cell.gameObject(), "", 30.0f, {140.0f, 40.0f}, {0.0f, 62.0f}, false);
        engine::RectTransform& picRt = Node(scene, cell.gameObject(), "reward", {80.0f, 80.0f}, {0.0f, 4.0f});
        auto& pic = picRt.gameObject().AddComponent<engine::Image>();
        pic.preserveAspect = true;
        pic.raycastTarget = false;
        item.img_G_T = &pic;
        item.txt_Count = &Label(scene, cell.gameObject(), "", 34.0f, {140.0f, 44.0f}, {0.0f, -62.0f}, false,
                                engine::TextAnchor::MiddleCenter, kGold);
        engine::RectTransform& maskRt =
            Node(scene, cell.gameObject(), "GotMask", {148.0f, 178.0f}, {0.0f, 0.0f});
        auto& mask = maskRt.gameObject().AddComponent<engine::Image>();
        mask.sprite = engine::SpriteAssets::Get("UI/Menu/panel");
        mask.color = engine::Color{0.0f, 0.0f, 0.0f, 0.55f};
        mask.raycastTarget = false;
        // The tick is a child of the mask, so switching GotMask on or off takes the tick along.
        engine::RectTransform& tickRt =
            Node(scene, maskRt.gameObject(), "tick", {90.0f, 90.0f}, {0.0f, 0.0f});
        auto& tick = tickRt.gameObject().AddComponent<engine::Image>();
        tick.sprite = engine::SpriteAssets::Get("UI/SignIn/tick");
        tick.raycastTarget = false;
        item.GotMask = &maskRt.gameObject();
        // The frame reaches 10 units past the cell on each side, within the 12 unit gap between
        // neighbouring cells.
        engine::RectTransform& edgeRt =
            Node(scene, cell.gameObject(), "selectEdge", {168.0f, 198.0f}, {0.0f, 0.0f});
        auto& edge = edgeRt.gameObject().AddComponent<engine::Image>();
        edge.sprite = engine::SpriteAssets::Get("UI/SignIn/frame");
        edge.raycastTarget = false;
        item.selectEdge = &edgeRt.gameObject();
        // Init binds rows by index, so the cells must be added in the order in which they are laid
        // out.
        panel.allItems.emplace_back(&item);
    }
    const engine::WeakRef<CheckINPanel> self = &panel;
    // The caption is left empty because the two labels below take its place; they share one spot,
    // and SetButtonAni shows one of them at a time.
    engine::Button& check =
        TextButton(scene, root, "checkIn", "", {460.0f, 150.0f}, {0.0f, -620.0f}, kGold, [self] {
            if (CheckINPanel* p = self.Get())
                p->CheckIN();
        });
    panel.btnCheckIn = &check;
    panel.dueLabel = &Label(scene, check.gameObject(), "Check in", 56.0f, {460.0f, 150.0f}, {0.0f, 4.0f},
                            true, engine::TextAnchor::MiddleCenter, kInk)
                          .gameObject();
    panel.doneLabel = &Label(scene, check.gameObject(), "Come back tomorrow", 44.0f, {460.0f, 150.0f},
                             {0.0f, 4.0f}, true, engine::TextAnchor::MiddleCenter, kInk)
                           .gameObject();
    engine::Button& twice = TextButton(scene, root, "double", "Double", {300.0f, 150.0f}, {250.0f, -620.0f},
                                       kTeal, [self = engine::WeakRef<CheckINPanel>(&panel)] {
                                           if (CheckINPanel* p = self.Get())
                                               p->DoubleGet();
                                       });
    // Starts hidden and appears once SetButtonAni finds that a double can be offered.
    twice.gameObject().SetActive(false);
    panel.btnDouble = &twice;
    return root;
}
