#pragma once
// Clipboard: the desktop's text clipboard. Setting text needs a video session (a window system);
// without one, or when the desktop refuses, SetText answers false with one log line. Tests replace
// the clipboard with a recorder.

#include <functional>
#include <string>

namespace engine {

class Clipboard {
  public:
    /// Puts `text` on the clipboard; false when it could not.
    static bool SetText(const std::string& text);
    /// The clipboard's text, empty when there is none or no video session.
    static std::string GetText();

    /// Replaces the desktop's clipboard (tests record the text and choose the answer); an empty
    /// function restores it.
    static void SetForTests(std::function<bool(const std::string&)> setter);
};

}  // namespace engine
