#pragma once
// TaskPanel: the task panel, one line per ladder (TaskLineCtrl) and the reward pop-up. Claiming pays
// at once; closing the pop-up raises TaskRewardGot so the claimed line refreshes with its bar filling.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "match/TaskType.h"

namespace engine {
class AudioSystem;
class Button;
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace engine

class MenuUIManager;

class TaskLineCtrl : public engine::Component {
  public:
    ::TaskType TaskType = ::TaskType::KillAmount;
    engine::WeakRef<engine::Image> progressSlider;
    engine::WeakRef<engine::Text> textProgressRate;
    engine::WeakRef<engine::Text> textCoinCount;
    engine::WeakRef<engine::GameObject> coinIcon;
    engine::WeakRef<engine::Text> textProgressLog;
    engine::WeakRef<engine::Button> btnGetReward;

    void CheckPorgress(bool animate);
    void GetRward();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    bool isHadStart_ = false;
    float fillTarget_ = 0.0f;
    float fillFrom_ = 0.0f;
    float fillTime_ = -1.0f;
    std::uint64_t token_ = 0;
};

class TaskPanel : public engine::Component {
  public:
    inline static engine::Event<::TaskType> TaskRewardGot;
    static TaskPanel* Instance();

    engine::WeakRef<engine::GameObject> TaskGetTips;
    engine::WeakRef<engine::Text> textGetCoinCount;
    engine::AudioSystem* audio = nullptr;

    /// Builds the panel under `parent` (hidden) with its three lines.
    static engine::GameObject& Build(engine::Scene& scene, engine::GameObject& parent, MenuUIManager& menu,
                                     engine::AudioSystem* audio);

    void ShowGet(::TaskType taskType, int coincount);
    void OnClickGetPanelClose();

    void Awake() override;
    void OnDestroy() override;

  private:
    ::TaskType curGetRewardType_ = ::TaskType::KillAmount;
};
