/*
 * Fills the share message template with the application's name and store link, then puts the
 * finished text on the clipboard.
 */
#include "net/ShareLink.h"

#include "engine/platform/Clipboard.h"
#include "shell/AppInfo.h"

namespace {

std::string ReplaceAll(std::string text, const std::string& token, const std::string& value) {
    // The search resumes after the inserted value, so a value that itself contains the token is
    // not expanded again. The token must not be empty, or the loop would never end.
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
    return text;
}

}  // namespace

std::string GameShare::ConstructShareLinkMessage() {
    const AppInfo& info = AppInfo::Instance();
    return ConstructShareLinkMessage(info.APP_NAME, info.PLAYSTORE_SHARE_LINK);
}

std::string GameShare::ConstructShareLinkMessage(const std::string& appName, const std::string& shareLink) {
    return ReplaceAll(ReplaceAll(shareLinkMessage, "[AppName]", appName), "[#AppShare]", "#" + shareLink);
}

bool ScreenshotSharer::OneStepSharingLink() {
    return engine::Clipboard::SetText(GameShare::ConstructShareLinkMessage());
}
