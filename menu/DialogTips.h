#pragma once
// DialogTips: the floating tip with one line of text, or the picture of an item just received, and
// an OK button. One lives at a time; it is made from the application controller's template on
// first use and kept. Its pop animation runs in real time, so it also plays while the game is paused.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Screen.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Scene;
class Sprite;
class Text;
}  // namespace engine

namespace Zanth {

class DialogTips : public engine::Component, public engine::Screen {
  public:
    enum class TipType { Font = 0, ShowGot = 1 };
    static constexpr float kPopSeconds = 0.12f;

    engine::WeakRef<engine::GameObject> panelTrans;
    engine::WeakRef<engine::GameObject> fontRoot;
    engine::WeakRef<engine::Text> txtContent;
    engine::WeakRef<engine::Button> btnOK;
    engine::WeakRef<engine::GameObject> showGotRoot;
    engine::WeakRef<engine::Image> icoGot;
    engine::WeakRef<engine::Button> btnGotOK;
    std::function<void()> onClickOk;

    /// The tip, shown (made on first use). Null only when there is no scene.
    static DialogTips* Instance();
    /// The tip when one exists, never making one.
    static DialogTips* Existing();

    void ShowTips(const std::string& text, std::function<void()> onOk = nullptr);
    void ShowGotTips(std::shared_ptr<engine::Sprite> icon, std::function<void()> onOk = nullptr);
    void ClickOk();
    bool IsShown() const;
    TipType kind() const { return kind_; }

    /// The tip's template (hidden root).
    static engine::GameObject& BuildTemplate(engine::Scene& scene);

    bool OnAction(engine::GameAction action) override;
    bool OnPointer(const engine::PointerEvent& event) override;
    bool IsModal() const override { return true; }
    void OnDestroy() override;

  private:
    void Show(TipType kind);
    void Hide();
    TipType kind_ = TipType::Font;
    int popTween_ = 0;
};

}  // namespace Zanth
