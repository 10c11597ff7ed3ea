#pragma once
// ShareLink: sharing the game. GameShare builds the share message from the application's name and
// its store link; ScreenshotSharer hands it on. The desktop has no share sheet: the message goes to
// the clipboard, and the caller learns whether it got there (so a tip never claims a copy that did
// not happen).

#include <string>

class GameShare {
  public:
    static constexpr const char* shareLinkMessage =
        "Awesome! I'm playing [AppName]! Let's play together[#AppShare]";

    /// The message with "[AppName]" as the application's name and "[#AppShare]" as "#" followed by
    /// its store share link.
    static std::string ConstructShareLinkMessage();
    /// The same over given values.
    static std::string ConstructShareLinkMessage(const std::string& appName, const std::string& shareLink);
};

class ScreenshotSharer {
  public:
    /// Copies the share message to the clipboard; false (logged) when it could not.
    static bool OneStepSharingLink();
};
