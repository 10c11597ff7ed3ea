/*
 * Attaches the progression features to the menu scene. Build first creates the event hooks, then,
 * if it finds a main menu, builds three panels beside the settings panel, hides them, hands them
 * to MenuUIManager and adds the side buttons that ask the menu to open them. Match results take a
 * separate path: the hooks pass matchOver events to TaskManager, and controllerStarted makes the
 * two managers bring their state up to date.
 */
#include "progression/Progression.h"

#include "common/GameContext.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteAssets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/GameManager.h"
#include "menu/MenuUIManager.h"
#include "menu/MenuWidgets.h"
#include "progression/CheckCheckIn.h"
#include "progression/CheckINPanel.h"
#include "progression/Daily7Sign.h"
#include "progression/Daily7SignManager.h"
#include "progression/RedPointCtrl.h"
#include "progression/TaskManager.h"
#include "progression/TaskPanel.h"

using namespace MenuWidgets;

namespace {

// Counts finished free-for-all matches into the task ladders and refreshes the dots at start-up.
class ProgressionHooks : public engine::Component {
  public:
    explicit ProgressionHooks(GameContext& context) : context_(&context) {}

    void Awake() override {
        context_->events.matchOver.Subscribe(*this, [](const MatchOverEvent& e) {
            if (e.mode != GameMode::FFA)
                return;  // team and tag matches do not count
            // Runs for each finished free-for-all match, not only for won ones: firstPlace is
            // passed on as a value, so kills count either way.
            TaskManager::Instance().SetTaskDataProgress(e.kills, e.firstPlace);
        });
        context_->events.controllerStarted.Subscribe(*this, [] {
            TaskManager::Instance().CheckTaskRedPoint();
            Daily7SignManager::Instance().CheckWeekDataRefresh();
        });
    }

  private:
    GameContext* context_;
};

// A red dot at a menu button's corner that follows one manager's dot.
void RedDot(engine::Scene& scene, engine::GameObject& button, RedPointType type) {
    // Two nodes on purpose: RedPointCtrl sits on the outer one, which stays active here, and only
    // the inner picture starts hidden. Hiding the outer node would switch the controller off along
    // with the image.
    engine::RectTransform& rt = Node(scene, button, "redPoint", {48.0f, 48.0f}, {50.0f, 50.0f});
    engine::RectTransform& picture = Node(scene, rt.gameObject(), "picture", {48.0f, 48.0f}, {0.0f, 0.0f});
    auto& dot = picture.gameObject().AddComponent<engine::Image>();
    dot.sprite = engine::SpriteAssets::Get("UI/Rewards/red_dot");
    // The dot overlaps the icon's corner, and as a raycast target it would take presses meant for
    // the button.
    dot.raycastTarget = false;
    picture.gameObject().SetActive(false);
    rt.gameObject().AddComponent<RedPointCtrl>(type);
}

engine::RectTransform& SideSlot(engine::Scene& scene, engine::GameObject& parent, const char* name, float y) {
    engine::RectTransform& rt = Node(scene, parent, name, {150.0f, 190.0f}, {100.0f, y});
    // Anchored to the parent's top left corner, so y is negative going down. The callers use -330,
    // -540 and -750: steps of 210 for slots 190 high leave a gap of 20.
    rt.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    return rt;
}

}  // namespace

namespace Progression {

void Build(engine::Scene& scene, GameManager& gameManager) {
    GameContext& context = gameManager.context();
    // Created before the menu check, so matches are counted even when the panels cannot be built.
    scene.CreateObject("Progression").AddComponent<ProgressionHooks>(context);
    MenuUIManager* menu = MenuUIManager::instance();
    engine::GameObject* settings = menu ? menu->settingPanel.Get() : nullptr;
    if (!menu || !settings || !settings->parent()) {
        engine::Log::Warning("no main menu: the task, sign-in and check-in panels are not built");
        return;
    }
    // The settings panel serves only to find the node that the menu's panels hang from; the new
    // ones become its siblings.
    engine::GameObject& panels = *settings->parent();
    engine::GameObject& root = menu->gameObject();
    // The button callbacks hold the menu weakly and look it up at each click, so a click after the
    // menu is gone does nothing.
    const engine::WeakRef<MenuUIManager> self = menu;

    engine::GameObject& tasks = TaskPanel::Build(scene, panels, *menu, context.audio);
    engine::GameObject& sign = Daily7Sign::Build(scene, panels, *menu, context.audio);
    engine::GameObject& checkIn = CheckINPanel::Build(scene, panels, *menu, context.audio);
    // The double buttons reach the rewarded videos through the run's ad services.
    if (auto* panel = sign.GetComponent<Daily7Sign>())
        panel->context = &context;
    if (auto* panel = checkIn.GetComponent<CheckINPanel>())
        panel->context = &context;
    // Each panel starts closed in both senses, inactive and at the menu's hidden height.
    for (engine::GameObject* p : {&tasks, &sign, &checkIn}) {
        p->SetActive(false);
        p->transform().SetLocalPosition({0.0f, MenuUIManager::kPanelHiddenY, 0.0f});
    }
    // The buttons below reach the panels only through the menu, so it has to hold all three.
    menu->taskPanel = &tasks;
    menu->signPanel = &sign;
    menu->checkInPanel = &checkIn;

    // The three buttons down the left edge, under the wallet.
    engine::RectTransform& taskSlot = SideSlot(scene, root, "taskBtnRoot", -330.0f);
    IconButton(scene, taskSlot.gameObject(), "tasks", "UI/Tasks/task_button", {140.0f, 140.0f}, {0.0f, 20.0f},
               [self] {
                   if (MenuUIManager* m = self.Get())
                       m->ClickTaskPanelState(true);
               });
    Label(scene, taskSlot.gameObject(), "Tasks", 34.0f, {150.0f, 44.0f}, {0.0f, -72.0f});
    RedDot(scene, taskSlot.gameObject(), RedPointType::Task);

    engine::RectTransform& signSlot = SideSlot(scene, root, "signBtnRoot", -540.0f);
    IconButton(scene, signSlot.gameObject(), "sign", "UI/SignIn/calendar", {140.0f, 140.0f}, {0.0f, 20.0f},
               [self] {
                   if (MenuUIManager* m = self.Get())
                       m->ClickSignPanelState(true);
               });
    Label(scene, signSlot.gameObject(), "Sign-in", 34.0f, {150.0f, 44.0f}, {0.0f, -72.0f});
    // Mind the type: RedPointType::CheckIn is the dot of this weekly sign-in button. The check-in
    // button below has no dot and carries a CheckCheckIn component instead.
    RedDot(scene, signSlot.gameObject(), RedPointType::CheckIn);

    engine::RectTransform& checkSlot = SideSlot(scene, root, "checkInBtnRoot", -750.0f);
    engine::Button& checkButton = IconButton(scene, checkSlot.gameObject(), "checkIn", "UI/SignIn/gift",
                                             {140.0f, 140.0f}, {0.0f, 20.0f}, [self] {
                                                 if (MenuUIManager* m = self.Get())
                                                     m->ClickCheckInPanelState(true);
                                             });
    checkButton.gameObject().AddComponent<CheckCheckIn>().menu = self;
    Label(scene, checkSlot.gameObject(), "Check-in", 34.0f, {150.0f, 44.0f}, {0.0f, -72.0f});
}

}  // namespace Progression
