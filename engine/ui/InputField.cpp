/*
 * Keeps the committed text apart from the input method's composition and builds the displayed
 * string from both. Insert and Backspace go through SetText, which filters, limits and raises
 * onValueChanged only when the stored text differs.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Time.h"
#include "engine/render/Utf8.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine {
namespace {
constexpr double kCaretPeriod = 1.06;

// One line of printable text: line breaks and other control characters are dropped.
std::string Printable(std::string_view utf8) {
    std::string out;
    for (char32_t cp : Utf8::Decode(utf8)) {
        if (cp < 0x20 || cp == 0x7F)
            continue;
        Utf8::Append(out, cp);
    }
    return out;
}
}  // namespace

std::string InputField::Limited(std::string text) const {
    // The sign is tested before the cast, because a negative limit would turn into a huge unsigned
    // one.
    if (characterLimit > 0 && Utf8::Length(text) > static_cast<std::size_t>(characterLimit)) {
        return Utf8::Prefix(text, static_cast<std::size_t>(characterLimit));
    }
    return text;
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    text_ = Limited(Printable(text));
    RefreshDisplay();
}

void InputField::SetText(const std::string& text) {
    const std::string before = text_;
    SetTextWithoutNotify(text);
    // Compared after filtering and limiting, so typing into a full field raises nothing.
    if (text_ != before)
        onValueChanged(text_);
}

void InputField::Insert(std::string_view utf8) {
    // Cleared first, so the refresh inside SetText does not show the composition beside the text
    // that replaces it.
    composition_.clear();
    SetText(text_ + Printable(utf8));
}

void InputField::Backspace() {
    std::string t = text_;
    if (Utf8::PopBack(t))
        SetText(t);
}

void InputField::SetComposition(const std::string& utf8) {
    composition_ = Printable(utf8);
    RefreshDisplay();
}

void InputField::OnFocusGained() {
    focused_ = true;
    RefreshDisplay();
}

void InputField::OnFocusLost() {
    // Raises onEndEdit once per focus, after the state has settled.
    if (!focused_)
        return;
    focused_ = false;
    composition_.clear();
    RefreshDisplay();
    onEndEdit(text_);
}

void InputField::OnPointerUp(const PointerEventData& data) {
    // Read before the base handler runs, so the test below does not depend on what that does to
    // the flag.
    const bool wasPressed = pressed_;
    Selectable::OnPointerUp(data);
    if (wasPressed && data.releasedOverTarget && IsInteractable() && data.system)
        data.system->Focus(this);
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    RefreshDisplay();
}

void InputField::RefreshDisplay() {
    if (Text* t = textComponent.Get()) {
        std::string shown = text_ + composition_;
        const bool caretOn = std::fmod(Time::RealtimeSinceStartup(), kCaretPeriod) < kCaretPeriod / 2;
        if (focused_ && caretOn)
            shown += "|";
        t->text = std::move(shown);
    }
    // Focus plays no part: an empty focused field shows the placeholder as well as the caret.
    if (Graphic* p = placeholder.Get())
        p->SetEnabled(text_.empty() && composition_.empty());
}

}  // namespace engine
