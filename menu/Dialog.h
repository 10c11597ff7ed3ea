#pragma once
// Dialog: the generic dialog with a title, a text and one or two buttons. Made on first use from the
// application controller's template, placed on the front UI layer; a button shrinks it away (in
// real time), destroys it and then runs that button's action.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Screen.h"

#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine {
class Button;
class GameObject;
class Scene;
class Text;
}  // namespace engine

struct DialogParams {
    std::string btnText;
    std::function<void()> callBack;
};

class Dialog : public engine::Component, public engine::Screen {
  public:
    static constexpr const char* DIALOG_KEY_TITLE = "title";
    static constexpr const char* DIALOG_KEY_CONTENT = "content";
    static constexpr const char* DIALOG_KEY_SUBMIT = "submit";
    static constexpr const char* DIALOG_KEY_CANCEL = "cancel";
    static constexpr float kPopSeconds = 0.12f;
    using Parameters = std::map<std::string, std::variant<std::string, DialogParams>>;

    engine::WeakRef<engine::Text> txtTitle;
    engine::WeakRef<engine::Text> txtContent;
    engine::WeakRef<engine::Button> btnSubmit;
    engine::WeakRef<engine::Text> txtSubmit;
    engine::WeakRef<engine::Button> btnCancel;
    engine::WeakRef<engine::Text> txtCancel;
    engine::WeakRef<engine::GameObject> panelTrans;
    std::function<void()> onSubmit;
    std::function<void()> onCancel;
    std::function<void()> curDelegate;

    /// The dialog (made on first use and shown). Null only when there is no scene.
    static Dialog* Instance();
    /// Whether a dialog exists and is shown.
    static bool CheckActivity();

    Dialog& Alert();
    Dialog& Alert(const std::string& content);
    Dialog& Alert(const Parameters& parameters);
    Dialog& SetTitle(const std::string& text);
    Dialog& SetContent(const std::string& text);
    Dialog& SetSubmit(const std::string& buttonText, std::function<void()> action);
    Dialog& SetCancel(const std::string& buttonText, std::function<void()> action);
    void OnButtonClick(bool isSubmit);

    static engine::GameObject& BuildTemplate(engine::Scene& scene);

    bool OnAction(engine::GameAction action) override;
    bool OnPointer(const engine::PointerEvent& event) override;
    bool IsModal() const override { return true; }
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void Pop();
    bool closing_ = false;
};
