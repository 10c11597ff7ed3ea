#pragma once
// Daily7Sign: the weekly sign-in panel: seven day cells (Monday first) with a tick, a grey cross or
// today's frame, the sign button, the bar of signed days and the three chests, which wobble while
// they can be opened. The reward pop-up offers a double while a rewarded video is ready; the double
// pays only when the video was watched to the end.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>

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

class Daily7Sign : public engine::Component {
  public:
    struct DayCell {
        engine::WeakRef<engine::Image> background;
        engine::WeakRef<engine::Image> stateIcon;
        engine::WeakRef<engine::GameObject> marker;
    };

    std::array<DayCell, 7> Days;
    std::array<engine::WeakRef<engine::Button>, 3> totalSignReward;
    std::array<engine::WeakRef<engine::GameObject>, 3> chestTicks;
    engine::WeakRef<engine::Button> btnSign;
    engine::WeakRef<engine::Image> processSignSlider;
    engine::WeakRef<engine::Text> txtTotalSignDays;
    engine::WeakRef<engine::GameObject> GetTips;
    engine::WeakRef<engine::Text> txtRewardCoinCount;
    engine::WeakRef<engine::Image> tipsPicture;
    engine::WeakRef<engine::Button> btnDouble;
    engine::AudioSystem* audio = nullptr;
    /// The run's context, for the rewarded videos (null: no double is offered).
    GameContext* context = nullptr;
    /// A rewarded video for the double is running.
    bool isplaying = false;

    static engine::GameObject& Build(engine::Scene& scene, engine::GameObject& parent, MenuUIManager& menu,
                                     engine::AudioSystem* audio);

    /// `isAfterSign` fills the bar of signed days over half a second instead of at once.
    void RefreshUI(bool isAfterSign = false);
    void SignToday();
    void GetTotalSignReward(int totalDay);
    void GetDoubleByViode();
    void OnPlayAdSuccess();
    void Skip();

    void OnEnable() override;
    void Update() override;

  private:
    void OfferDouble();

    float barFrom_ = 0.0f;
    float barTarget_ = 0.0f;
    float barTime_ = -1.0f;
};
