#pragma once
// LoadingMask: a full-screen overlay that waits for some loading to finish. While shown it counts
// down whole seconds ("LOADING.", "LOADING..", ... with the seconds left) and asks ListenLoadOver
// each second; once that answers true it runs CallOnLoadOver once and hides. When the time runs out
// it shows the fail text for a second, forgets both callbacks and hides without running anything.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Scene;
class Text;
}  // namespace engine

class LoadingMask : public engine::Component {
  public:
    engine::WeakRef<engine::Text> txtHint;
    engine::WeakRef<engine::Text> txtTime;
    int SecondTime = 3;
    std::string firstStr = "LOADING";
    int curTimes = 0;

    static LoadingMask* instance();
    static std::function<bool()>& ListenLoadOver();
    static std::function<void()>& CallOnLoadOver();

    /// Shows the overlay with a time-out of `seconds`, making it from the application controller's
    /// template on first use. False when there is no overlay and no template.
    static bool WaitTime(int seconds);

    /// The overlay's template: a dimmed screen with the hint and the seconds left. Its root comes
    /// back inactive, so the caller sets the time-out before it starts.
    static engine::GameObject& BuildTemplate(engine::Scene& scene);

    void OnEnable() override;
    void OnDestroy() override;

  private:
    engine::Routine Countdown();
    void Hide();
};
