/*
 * Asks the player for a star rating, either on demand or after a match whose score and stored
 * answers make a hint due. Activating the object starts a showing: OnEnable clears the old choice,
 * pushes the modal screen and plays the pop-in, and OnDisable takes the screen off again. A star
 * press goes to ClickStar, which enables the confirm button, and SetRate then stores, reports and
 * hides. The stored answers are read into fields in Awake, and a live panel decides from those
 * fields and not from storage.
 */
#include "progression/RatePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/render/SpriteAssets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenStack.h"
#include "menu/MenuWidgets.h"
#include "net/AnalyticsCatalogue.h"
#include "net/CustomAnalytics.h"
#include "net/FireAnalytices.h"
#include "profile/LocalData.h"
#include "progression/StarCtrl.h"
#include "shell/Singleton.h"
#include "shell/Utilities.h"
#include "shell/WholeGameCtrl.h"

#include <string>

namespace Zanth {
namespace {

using Helper::LocalData;

// A weak reference, so the slot does not keep the panel alive and reads as null once the scene has
// destroyed it.
engine::WeakRef<RatePanel>& PanelSlot() {
    static engine::WeakRef<RatePanel> slot;
    return slot;
}

constexpr float kStarSize = 130.0f;
// Measured from centre to centre: stars 130 wide leave 20 units between neighbours.
constexpr float kStarGap = 150.0f;

}  // namespace

// The event belongs to no panel, so subscriptions survive the prompt being destroyed and made
// again.
engine::Event<>& RatePanel::OnRateComplete() {
    static engine::Event<> event;
    return event;
}

RatePanel* RatePanel::Existing() {
    return PanelSlot().Get();
}

void RatePanel::ResetForTests() {
    PanelSlot() = nullptr;
    OnRateComplete().Clear();
}

// Shows the prompt only when it has to make it; a live but hidden one is returned as it is, and
// the caller must present it.
RatePanel* RatePanel::Instance() {
    if (RatePanel* live = PanelSlot().Get())
        return live;
    WholeGameCtrl* app = WholeGameCtrl::Instance();
    if (!app)
        return nullptr;
    // The controller's template wins when it is set; otherwise the prompt is built in code.
    const engine::Template& made = app->templatesObj.RateTemplate;
    engine::GameObject& root = app->scene().Instantiate(
        made ? made : engine::Template(&RatePanel::BuildTemplate), &app->GetUIRoot());
    auto* panel = root.GetComponent<RatePanel>();
    if (!panel) {
        engine::Log::Error("the rate template has no rating prompt");
        app->scene().Destroy(root);
        return nullptr;
    }
    // Registered before it is presented, so anything that runs during OnEnable already finds it
    // through Existing.
    PanelSlot() = panel;
    panel->Present();
    return panel;
}

bool RatePanel::StoredHadFive() {
    return LocalData::GetData<bool>(kFiveStarKey, false, false);
}

int RatePanel::StoredRateCount() {
    // The check returns nothing to accept a value and a reason to refuse it: a stored 3 yields
    // "not 0, 1 or 2". The fallback is 0, meaning no hint answered.
    return LocalData::GetCheckedData<int>(
        kHadStarKey, false,
        [](const int& v) {
            return v >= 0 && v <= 2 ? std::optional<std::string>()
                                    : std::optional<std::string>("not 0, 1 or 2");
        },
        0);
}

void RatePanel::Awake() {
    isHadFive = StoredHadFive();
    RecordRateCount = StoredRateCount();
    const engine::WeakRef<RatePanel> self = this;
    // Bound once here, so one press confirms once.
    if (engine::Button* confirm = btnRate.Get()) {
        confirm->onClick.Subscribe(*this, [self] {
            if (RatePanel* p = self.Get())
                p->SetRate();
        });
    }
}

// Example: with nothing stored, a score of 85 is high and due, so the prompt is made and
// Show_WhenNoFive marks it as the high-score hint. A score of 50 takes the first hint instead, and
// 19 ends at once.
bool RatePanel::ShowRateByScore(int score) {
    if (score < kLowScore)
        return false;
    const bool high = score >= kHighScore;
    if (RatePanel* live = Existing())
        return high ? live->Show_WhenNoFive() : live->HintOnceShow();
    // Decide from the stored answers before making the prompt: making it shows it and reports it opened.
    const int count = StoredRateCount();
    const bool due = high ? !StoredHadFive() && (count == 0 || count == 1) : count == 0;
    if (!due)
        return false;
    RatePanel* panel = Instance();
    if (!panel)
        return false;
    // Instance has already shown the prompt, but with the default type; this call sets the type
    // that tells SetRate which answer to store.
    return high ? panel->Show_WhenNoFive() : panel->HintOnceShow();
}

// With the default type, SetRate leaves the hint count alone, so a rating given on demand does not
// use up a score-driven hint.
void RatePanel::Show() {
    Present();
    rateType = RateType::Defult;
}

// The step from 0 to 1 is made in memory only. HintOnceShow on this panel declines from then on,
// while a prompt made later reads the stored value afresh.
bool RatePanel::Show_WhenNoFive() {
    if (RecordRateCount == 0)
        RecordRateCount = 1;  // a high score counts as past the first hint, until something is stored
    if (!isHadFive && RecordRateCount == 1) {
        Present();
        rateType = RateType::NoFiveHint;
        return true;
    }
    // Declining also puts away a prompt that is already open.
    Hide();
    return false;
}

bool RatePanel::HintOnceShow() {
    if (RecordRateCount == 0) {
        Present();
        rateType = RateType::FirstHint;
        return true;
    }
    Hide();
    return false;
}

void RatePanel::ClickStar(int idx) {
    if (idx < 0 || idx >= static_cast<int>(stars.size()))
        return;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (StarCtrl* star = stars[i].Get())
            star->SetLit(static_cast<int>(i) <= idx);
    }
    // Indexes count from 0, so only the fifth star passes: index 3 gives a starCount of 4 and no
    // store page, index 4 gives 5 and the store page.
    isShowLink = idx > 3;
    if (engine::Button* confirm = btnRate.Get())
        confirm->interactable = true;
    starCount = idx + 1;
}

void RatePanel::SetRate() {
    if (!IsShown() || starCount <= 0)
        return;  // nothing chosen: the button is disabled
    if (isShowLink) {
        Utilities::RateApp();
        isHadFive = true;
        LocalData::SaveData(kFiveStarKey, true, false);
    }
    // The type must be read before Hide, because OnDisable resets it to the default and the answer
    // would not be stored.
    if (rateType == RateType::NoFiveHint) {
        RecordRateCount = 2;
        LocalData::SaveData(kHadStarKey, RecordRateCount, false);
    } else if (rateType == RateType::FirstHint) {
        RecordRateCount = 1;
        LocalData::SaveData(kHadStarKey, RecordRateCount, false);
    }
    const std::string stars = std::to_string(starCount);
    Singleton<CustomAnalytics>::Instance().Event(AnalyticsCatalogue::StarRate, stars);
    Singleton<FireAnalytices>::Instance().ViewPoint(AnalyticsCatalogue::Rate + stars);
    // Hidden before the event is raised, so subscribers find the prompt closed, and a repeated
    // SetRate stops at the IsShown check.
    Hide();
    OnRateComplete().Raise();
}

void RatePanel::Hide() {
    gameObject().SetActive(false);
}

bool RatePanel::IsShown() const {
    return gameObject().activeInHierarchy();
}

// A prompt already on screen is left alone, so its chosen stars stay and the opening is not
// reported twice.
void RatePanel::Present() {
    if (gameObject().activeSelf() && IsShown())
        return;
    gameObject().SetActive(true);
}

void RatePanel::ResetChoice() {
    starCount = 0;
    isShowLink = false;
    for (const auto& ref : stars) {
        if (StarCtrl* star = ref.Get())
            star->SetLit(false);
    }
    if (engine::Button* confirm = btnRate.Get())
        confirm->interactable = false;
}

void RatePanel::OnEnable() {
    ResetChoice();
    if (WholeGameCtrl* app = WholeGameCtrl::Existing(); app && app->screens)
        app->screens->Push(*this, *this);
    if (engine::GameObject* panel = panelTrans.Get()) {
        // The small scale is set first so the tween has somewhere to grow from; ignoring the time
        // scale lets it play while the game is paused.
        panel->transform().SetLocalScale(glm::vec3(settings.popFromScale));
        scene()
            .tweens()
            .Scale(*panel, glm::vec3(1.0f), settings.popSeconds)
            .SetEase(engine::Ease::InBounce)
            .SetIgnoreTimeScale();
    }
    Singleton<FireAnalytices>::Instance().ViewPoint(AnalyticsCatalogue::RatePanel_Open);
}

void RatePanel::OnDisable() {
    rateType = RateType::Defult;
    if (WholeGameCtrl* app = WholeGameCtrl::Existing(); app && app->screens)
        app->screens->Remove(*this);
}

void RatePanel::OnDestroy() {
    // Clears the slot only if it still names this panel, so a newer one stays registered.
    if (PanelSlot().Get() == this)
        PanelSlot() = nullptr;
}

// Pause closes the prompt without a rating. Every other action is also reported as handled, which
// keeps it from the screens below.
bool RatePanel::OnAction(engine::GameAction action) {
    if (action == engine::GameAction::Pause)
        Hide();
    return true;
}

bool RatePanel::OnPointer(const engine::PointerEvent& /*event*/) {
    return true;
}

engine::GameObject& RatePanel::BuildTemplate(engine::Scene& scene) {
    using namespace MenuWidgets;
    engine::RectTransform& root = engine::RectTransform::Create(scene, "RatePanel");
    root.Stretch();
    root.gameObject().AddComponent<engine::Image>().color = engine::Color{0.0f, 0.0f, 0.0f, 0.55f};
    // Made inactive before the component is added, so the prompt cannot open while the references
    // that Awake and OnEnable use are still unset.
    root.gameObject().SetActive(false);
    auto& rate = root.gameObject().AddComponent<RatePanel>();
    rate.settings = RewardsSettings::Load().rate;
    engine::Image& panel =
        MenuWidgets::Panel(scene, root.gameObject(), "panel", {960.0f, 680.0f}, {0.0f, 0.0f});
    rate.panelTrans = &panel.gameObject();
    engine::GameObject& p = panel.gameObject();
    MenuWidgets::Label(scene, p, "Rate Ringblade", 68.0f, {880.0f, 100.0f}, {0.0f, 240.0f}, true,
                       engine::TextAnchor::MiddleCenter, kGold);
    MenuWidgets::Label(scene, p, "How many stars would you give it?", 44.0f, {880.0f, 80.0f}, {0.0f, 150.0f});

    const engine::WeakRef<RatePanel> self = &rate;
    const std::shared_ptr<engine::Sprite> off = engine::SpriteAssets::Get("UI/Rewards/star_off");
    const std::shared_ptr<engine::Sprite> on = engine::SpriteAssets::Get("UI/Rewards/star_on");
    const int count = std::max(1, rate.settings.starCount);
    // Centres the row on the panel: five stars start at -150 * 4 / 2 = -300 and run to 300 in
    // steps of 150.
    const float first = -kStarGap * static_cast<float>(count - 1) / 2.0f;
    for (int i = 0; i < count; ++i) {
        engine::RectTransform& slot =
            MenuWidgets::Node(scene, p, "star" + std::to_string(i), {kStarSize, kStarSize},
                              {first + kStarGap * static_cast<float>(i), 20.0f});
        auto& image = slot.gameObject().AddComponent<engine::Image>();
        image.preserveAspect = true;
        auto& button = slot.gameObject().AddComponent<engine::Button>();
        button.targetGraphic = &image;
        auto& star = slot.gameObject().AddComponent<StarCtrl>();
        star.imgSprits = {off, on};
        star.image = &image;
        star.button = &button;
        star.panel = self;
        // Must equal the star's position in `stars`, because ClickStar lights the stars by that
        // position.
        star.idx = i;
        star.SetLit(false);
        rate.stars.emplace_back(&star);
    }
    // No handler is passed, since Awake subscribes the confirm button.
    rate.btnRate = &MenuWidgets::TextButton(scene, p, "btnRate", "Submit", {380.0f, 120.0f},
                                            {180.0f, -220.0f}, kGold, nullptr);
    TextButton(
        scene, p, "btnClose", "Not now", {320.0f, 120.0f}, {-200.0f, -220.0f}, kSlate,
        [self] {
            if (RatePanel* r = self.Get())
                r->Hide();
        },
        true);
    return root.gameObject();
}

}  // namespace Zanth
