#pragma once
// CheckINPanel: the check-in calendar: a grid of numbered days (DayItemCtrl) showing each day's coins,
// diamonds or skin and its amount, done days dimmed and today's day framed, and the check-in button.
// While a check-in is due and a rewarded video is ready the double button offers the day twice; it
// pays only when the video was watched to the end.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "progression/CheckINConfig.h"

#include <vector>

namespace engine {
class AudioSystem;
class Button;
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace engine

class MenuUIManager;
struct GameContext;

class DayItemCtrl : public engine::Component {
  public:
    engine::WeakRef<engine::Image> img_G_T;
    engine::WeakRef<engine::Image> img_bg;
    engine::WeakRef<engine::Text> txt_Day;
    engine::WeakRef<engine::Text> txt_Count;
    engine::WeakRef<engine::GameObject> selectEdge;
    engine::WeakRef<engine::GameObject> GotMask;
    engine::Color colorNor{0.16f, 0.23f, 0.36f, 1.0f};
    engine::Color colorGot{0.1f, 0.12f, 0.16f, 1.0f};
    engine::Color colorGood{0.42f, 0.25f, 0.55f, 1.0f};
    int day = 0;

    void Init(const CheckINConfig& cfg);
    void RefreshUI();
};

class CheckINPanel : public engine::Component {
  public:
    std::vector<engine::WeakRef<DayItemCtrl>> allItems;
    engine::WeakRef<engine::Button> btnCheckIn;
    engine::WeakRef<engine::GameObject> dueLabel;
    engine::WeakRef<engine::GameObject> doneLabel;
    engine::WeakRef<engine::Button> btnDouble;
    engine::AudioSystem* audio = nullptr;
    /// The run's context, for the rewarded videos (null: no double is offered).
    GameContext* context = nullptr;
    /// A rewarded video for the double is running.
    bool isplaying = false;
    int CurCheckDay = -1;
    /// Reward multiplier of the next check-in (2 after a watched video); back to 1 after each one.
    int times = 1;

    static engine::GameObject& Build(engine::Scene& scene, engine::GameObject& parent, MenuUIManager& menu,
                                     engine::AudioSystem* audio);

    void Init();
    void RefreshUI();
    void SetButtonAni();
    void CheckIN();
    /// Starts the rewarded video of the double.
    void DoubleGet();
    /// A watched video: the due day pays twice.
    void OnAdPlaySuccess();
    void OnADSkip();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool isHadStart_ = false;
    std::uint64_t token_ = 0;
    engine::WeakRef<MenuUIManager> menu_;
};
