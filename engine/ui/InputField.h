#pragma once
// InputField: a one-line text entry. Clicking it focuses it (the UI system turns SDL text input on);
// typed text is appended up to characterLimit code points (0: no limit); Backspace removes the last
// character; Return, Escape, or a press anywhere else ends the edit and raises onEndEdit with the
// text. onValueChanged fires on every change. The text component shows the text (with the input
// method's composition and a blinking caret while focused); the placeholder shows while it is empty.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>

namespace engine {

class InputField : public Selectable {
  public:
    WeakRef<Text> textComponent;
    WeakRef<Graphic> placeholder;
    int characterLimit = 0;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    bool isFocused() const { return focused_; }

    // Editing, driven by the UI system while focused.
    void Insert(std::string_view utf8);
    void Backspace();
    void SetComposition(const std::string& utf8);
    bool hasComposition() const { return !composition_.empty(); }
    void OnFocusGained();
    /// Ends the edit: raises onEndEdit.
    void OnFocusLost();

    void OnPointerUp(const PointerEventData& data) override;
    bool FollowsDrags() const override { return false; }

    void Start() override { RefreshDisplay(); }
    void LateUpdate() override;
    void RefreshDisplay();

  private:
    std::string Limited(std::string text) const;
    std::string text_;
    std::string composition_;
    bool focused_ = false;
};

}  // namespace engine
