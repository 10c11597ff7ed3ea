/*
 * Builds the task panel with one row per ladder and runs it. A row reads its ladder from
 * TaskManager and draws the bar, texts and claim button. A successful claim refreshes the coin
 * text and opens a small reward pop-up on the panel; closing that raises TaskRewardGot, and the
 * row of the same ladder then replays its bar for the next task. Rows find the panel through a
 * file-wide weak reference that Awake sets.
 */
#include "progression/TaskPanel.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/locale/Localization.h"
#include "engine/render/SpriteAssets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/MenuUIManager.h"
#include "menu/MenuWidgets.h"
#include "progression/ProgressionText.h"
#include "progression/TaskManager.h"

#include <algorithm>
#include <cmath>

using namespace MenuWidgets;

namespace {

constexpr float kFillSeconds = 0.5f;
engine::WeakRef<TaskPanel> gPanel;

const char* LadderName(TaskType type) {
    switch (type) {
        case TaskType::FirstPlaceTimes:
            return "FirstPlaceTimes";
        case TaskType::ViedoTimes:
            return "ViedoTimes";
        default:
            return "KillAmount";
    }
}

const char* LadderIcon(TaskType type) {
    switch (type) {
        case TaskType::FirstPlaceTimes:
            return "UI/Tasks/crown";
        case TaskType::ViedoTimes:
            return "UI/Tasks/film";
        default:
            return "UI/Tasks/sword";
    }
}

}  // namespace

// The press handler is subscribed here rather than in OnEnable, so hiding and showing the panel
// does not add a second one.
void TaskLineCtrl::Start() {
    isHadStart_ = true;
    CheckPorgress(false);
    if (engine::Button* b = btnGetReward.Get())
        b->onClick.Subscribe(*this, [this] { GetRward(); });
}

void TaskLineCtrl::OnEnable() {
    // Inside this class TaskType names the row's field, which hides the enum; hence the leading
    // colons on the parameter's type. Each row hears every claim and reacts only to its own
    // ladder.
    token_ = TaskPanel::TaskRewardGot.Subscribe(*this, [this](::TaskType type) {
        if (type == TaskType)
            CheckPorgress(true);
    });
    // Build fills a row's fields after adding the component, so an enable before Start has nothing
    // reliable to draw. Start does that first refresh, and later enables pick up progress made
    // while the row was hidden.
    if (isHadStart_)
        CheckPorgress(false);
}

void TaskLineCtrl::OnDisable() {
    TaskPanel::TaskRewardGot.Unsubscribe(token_);
}

// Redraws the whole row from the current record. With animate the bar grows from empty to its
// target in Update; without it the bar jumps there.
void TaskLineCtrl::CheckPorgress(bool animate) {
    TaskManager& tasks = TaskManager::Instance();
    const TasKLine& line = tasks.GetTaskCurData(TaskType);
    const TaskModel* cfg = line.curTaskId == 0 ? nullptr : tasks.GetCurTaskCfg(TaskType, line.curTaskId);
    engine::Text* rate = textProgressRate.Get();
    engine::Text* coins = textCoinCount.Get();
    engine::Text* log = textProgressLog.Get();
    engine::Button* claim = btnGetReward.Get();
    // A finished ladder, or a stored id the table no longer has, shows the completed view.
    if (!cfg) {
        fillTarget_ = 1.0f;
        // A negative time means that no fill animation is running.
        fillTime_ = -1.0f;
        if (rate)
            rate->text = std::to_string(line.curKeyCountProgress);
        if (coins)
            coins->text.clear();
        // The icon is hidden by itself because clearing the coin text does not hide its child.
        if (engine::GameObject* icon = coinIcon.Get())
            icon->SetActive(false);
        if (log)
            log->text = engine::Localization::Translate("TaskCompleteLog", "All done!");
        if (claim)
            claim->gameObject().SetActive(false);
    } else {
        // Keeps the divisor at 1 or more, even if the table holds a target of zero.
        const int target = std::max(1, cfg->KeyCountMax);
        // Capped at a full bar: 3 of 5 gives 0.6, and 7 of 5 gives 1. The text below shows the
        // uncapped count, so it can read 7/5.
        fillTarget_ =
            static_cast<float>(std::min(line.curKeyCountProgress, target)) / static_cast<float>(target);
        fillFrom_ = 0.0f;
        fillTime_ = animate ? 0.0f : -1.0f;
        if (rate)
            rate->text = ProgressionText::Format("{0}/{1}", line.curKeyCountProgress, cfg->KeyCountMax);
        if (coins)
            coins->text = ProgressionText::Format("X{0}", cfg->RewardCoin);
        if (engine::GameObject* icon = coinIcon.Get())
            icon->SetActive(true);
        if (log) {
            // The ladder name is part of the translation key, as in KillAmountLog, so its spelling
            // must match the text table. Without an entry the key itself is the fallback text.
            const std::string key = std::string(LadderName(TaskType)) + "Log";
            log->text = ProgressionText::Format(engine::Localization::Translate(key, key), cfg->KeyCountMax);
        }
        if (claim) {
            claim->gameObject().SetActive(true);
            // The same comparison as in TaskManager's Reached, so the button is live exactly when
            // a claim would pay.
            claim->interactable = line.curKeyCountProgress >= cfg->KeyCountMax;
        }
    }
    // Also sets the first frame of an animation, so the old task's fill does not linger until the
    // next Update.
    if (engine::Image* bar = progressSlider.Get())
        bar->fillAmount = fillTime_ < 0.0f ? fillTarget_ : fillFrom_;
}

void TaskLineCtrl::Update() {
    engine::Image* bar = progressSlider.Get();
    if (bar && fillTime_ >= 0.0f) {
        fillTime_ += engine::Time::UnscaledDeltaTime();
        // Linear over half a second, in unscaled time. With a target of 0.6 the bar stands at 0.3
        // after 0.25 seconds, and the clamp makes it end exactly on the target.
        const float t = std::min(1.0f, fillTime_ / kFillSeconds);
        bar->fillAmount = fillFrom_ + (fillTarget_ - fillFrom_) * t;
        if (t >= 1.0f)
            fillTime_ = -1.0f;
    }
    // A waiting claim glows.
    if (engine::Button* claim = btnGetReward.Get(); claim && claim->interactable) {
        if (auto* image = claim->gameObject().GetComponent<engine::Image>()) {
            // Maps the sine to a range of 0 to 1, with a pulse about every 1.26 seconds. Red stays
            // fixed while green moves between 0.78 and 0.93 and blue between 0.25 and 0.70.
            const float glow =
                0.5f + 0.5f * std::sin(static_cast<float>(engine::Time::UnscaledTime()) * 5.0f);
            image->color = engine::Color{0.98f, 0.78f + 0.15f * glow, 0.25f + 0.45f * glow, 1.0f};
        }
    } else if (claim) {
        // Resets the colour each frame, so a button that has just stopped being claimable does not
        // keep a frozen glow.
        if (auto* image = claim->gameObject().GetComponent<engine::Image>())
            image->color = kSlate;
    }
}

void TaskLineCtrl::GetRward() {
    // Claim pays and advances the ladder in one step; -1 stands for no claim, so a reward of 0
    // coins would still count as paid.
    const int paid = TaskManager::Instance().Claim(TaskType).value_or(-1);
    if (paid < 0)
        return;  // not (or no longer) claimable: a second press pays nothing
    if (MenuUIManager* menu = MenuUIManager::instance())
        menu->UpdateCoinText();
    if (TaskPanel* panel = TaskPanel::Instance())
        panel->ShowGet(TaskType, paid);
    // Shows the next task at once, without animation, since the reward pop-up now lies over the
    // rows. The animated redraw follows when that pop-up closes.
    CheckPorgress(false);
}

TaskPanel* TaskPanel::Instance() {
    return gPanel.Get();
}

void TaskPanel::Awake() {
    gPanel = this;
}

void TaskPanel::OnDestroy() {
    // Clears the reference only if it still points to this panel, so destroying an old panel does
    // not unregister a newer one.
    if (gPanel.Get() == this)
        gPanel = nullptr;
}

void TaskPanel::ShowGet(::TaskType taskType, int coincount) {
    // Remembered because the close button knows nothing of the ladder, yet its event must name it.
    curGetRewardType_ = taskType;
    if (engine::Text* t = textGetCoinCount.Get())
        t->text = ProgressionText::Format("X{0}", coincount);
    if (engine::GameObject* tips = TaskGetTips.Get())
        tips->SetActive(true);
    // The panel accepts a null audio system and then stays silent.
    if (audio)
        audio->PlaySound("TaskReward");
}

void TaskPanel::OnClickGetPanelClose() {
    if (engine::GameObject* tips = TaskGetTips.Get())
        tips->SetActive(false);
    // Raised after the tips are hidden, so the row's bar animation plays in view.
    TaskRewardGot.Raise(curGetRewardType_);
}

engine::GameObject& TaskPanel::Build(engine::Scene& scene, engine::GameObject& parent, MenuUIManager& menu,
                                     engine::AudioSystem* audio) {
    engine::Image& back = Panel(scene, parent, "taskPanel", {960.0f, 1240.0f}, {0.0f, 0.0f});
    engine::GameObject& root = back.gameObject();
    auto& panel = root.AddComponent<TaskPanel>();
    panel.audio = audio;
    Label(scene, root, "Tasks", 84.0f, {900.0f, 120.0f}, {0.0f, 520.0f}, true,
          engine::TextAnchor::MiddleCenter, kGold);
    const engine::WeakRef<MenuUIManager> menuRef = &menu;
    IconButton(
        scene, root, "close", "UI/Tasks/close", {100.0f, 100.0f}, {400.0f, 540.0f},
        [menuRef] {
            if (MenuUIManager* m = menuRef.Get())
                m->ClickTaskPanelState(false);
        },
        true);
    const TaskType types[] = {TaskType::KillAmount, TaskType::FirstPlaceTimes, TaskType::ViedoTimes};
    for (int i = 0; i < 3; ++i) {
        // The rows are centred at 280, -20 and -320. A row is 270 high, which leaves a gap of 30
        // between them.
        const float y = 280.0f - 300.0f * static_cast<float>(i);
        engine::Image& row = Panel(scene, root, "taskLine", {880.0f, 270.0f}, {0.0f, y},
                                   engine::Color{0.13f, 0.19f, 0.3f, 1.0f});
        engine::GameObject& r = row.gameObject();
        auto& line = r.AddComponent<TaskLineCtrl>();
        // Must be set before the row's Start, which draws this ladder. The order of the types
        // array is the order on screen.
        line.TaskType = types[i];
        engine::RectTransform& ico = Node(scene, r, "icon", {170.0f, 170.0f}, {-330.0f, 0.0f});
        auto& icon = ico.gameObject().AddComponent<engine::Image>();
        icon.sprite = engine::SpriteAssets::Get(LadderIcon(types[i]));
        icon.preserveAspect = true;
        icon.raycastTarget = false;
        line.textProgressLog = &Label(scene, r, "", 44.0f, {520.0f, 70.0f}, {20.0f, 75.0f}, false,
                                      engine::TextAnchor::MiddleLeft);
        engine::RectTransform& barBack = Node(scene, r, "bar", {420.0f, 50.0f}, {-20.0f, 0.0f});
        auto& trough = barBack.gameObject().AddComponent<engine::Image>();
        trough.sprite = engine::SpriteAssets::Get("UI/Tasks/bar");
        trough.color = engine::Color{0.04f, 0.06f, 0.1f, 1.0f};
        trough.raycastTarget = false;
        // The fill has the trough's size and sprite and lies on top of it; fillAmount reveals it
        // horizontally, so the rectangle itself never changes.
        engine::RectTransform& fillRt =
            Node(scene, barBack.gameObject(), "fill", {420.0f, 50.0f}, {0.0f, 0.0f});
        auto& fill = fillRt.gameObject().AddComponent<engine::Image>();
        fill.sprite = engine::SpriteAssets::Get("UI/Tasks/bar");
        fill.color = kTeal;
        fill.type = engine::Image::Type::Filled;
        fill.fillMethod = engine::Image::FillMethod::Horizontal;
        fill.raycastTarget = false;
        line.progressSlider = &fill;
        // Created after the fill under the same parent, so the numbers are drawn over the bar.
        line.textProgressRate =
            &Label(scene, barBack.gameObject(), "", 38.0f, {420.0f, 50.0f}, {0.0f, 2.0f}, false);
        engine::Text& coinText = Label(scene, r, "", 46.0f, {200.0f, 70.0f}, {50.0f, -80.0f}, false,
                                       engine::TextAnchor::MiddleLeft, kGold);
        line.textCoinCount = &coinText;
        // The coin is a child of the text, so it moves with it, placed to its left.
        engine::RectTransform& coinRt =
            Node(scene, coinText.gameObject(), "coin", {60.0f, 60.0f}, {-130.0f, 0.0f});
        auto& coin = coinRt.gameObject().AddComponent<engine::Image>();
        coin.sprite = engine::SpriteAssets::Get("UI/Menu/coin");
        coin.preserveAspect = true;
        coin.raycastTarget = false;
        line.coinIcon = &coinRt.gameObject();
        // The handler is left empty because the row subscribes its own in Start; adding one here
        // as well would make each press run twice.
        line.btnGetReward =
            &TextButton(scene, r, "claim", "Claim", {220.0f, 110.0f}, {320.0f, -40.0f}, kGold, {});
    }
    // The reward pop-up, over the lines.
    engine::Image& tips = Panel(scene, root, "TaskGetTips", {700.0f, 560.0f}, {0.0f, 0.0f},
                                engine::Color{0.06f, 0.09f, 0.16f, 0.98f});
    Label(scene, tips.gameObject(), "Reward", 70.0f, {640.0f, 100.0f}, {0.0f, 180.0f}, true,
          engine::TextAnchor::MiddleCenter, kGold);
    engine::RectTransform& bigCoin =
        Node(scene, tips.gameObject(), "coin", {160.0f, 160.0f}, {-120.0f, 20.0f});
    auto& big = bigCoin.gameObject().AddComponent<engine::Image>();
    big.sprite = engine::SpriteAssets::Get("UI/Menu/coin");
    big.preserveAspect = true;
    big.raycastTarget = false;
    panel.textGetCoinCount = &Label(scene, tips.gameObject(), "", 80.0f, {300.0f, 120.0f}, {90.0f, 20.0f},
                                    false, engine::TextAnchor::MiddleLeft, kGold);
    const engine::WeakRef<TaskPanel> self = &panel;
    TextButton(scene, tips.gameObject(), "ok", "OK", {300.0f, 120.0f}, {0.0f, -180.0f}, kGold, [self] {
        if (TaskPanel* p = self.Get())
            p->OnClickGetPanelClose();
    });
    // Stays hidden until ShowGet fills in the amount and shows it.
    tips.gameObject().SetActive(false);
    panel.TaskGetTips = &tips.gameObject();
    return root;
}
