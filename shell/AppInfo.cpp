/*
 * Keeps one application record per run in a function-local slot. The first Instance() call fills
 * the slot through Load() and SetInstance(), which completes the links and hands over the allowed
 * hosts before the record is stored.
 */
#include "shell/AppInfo.h"

#include "engine/core/Log.h"
#include "engine/json/JsonSerializer.h"
#include "engine/platform/LinkOpener.h"
#include "engine/resources/Resources.h"

#include <memory>

namespace {

std::unique_ptr<AppInfo>& AppInfoSlot() {
    static std::unique_ptr<AppInfo> instance;
    return instance;
}

}  // namespace

// The reference points into the slot, so do not keep it across SetInstance() or ResetForTests(),
// which destroy the record.
const AppInfo& AppInfo::Instance() {
    auto& slot = AppInfoSlot();
    if (!slot)
        SetInstance(Load());
    return *slot;
}

void AppInfo::SetInstance(AppInfo info) {
    info.CompleteLinks();
    // Must come before the next line, which moves the host list away with the record.
    engine::LinkOpener::SetAllowedHosts(info.allowedLinkHosts);
    AppInfoSlot() = std::make_unique<AppInfo>(std::move(info));
}

void AppInfo::ResetForTests() {
    AppInfoSlot().reset();
}

// An empty id leaves a link that is just its prefix.
void AppInfo::CompleteLinks() {
    APPSTORE_LINK = appStoreLinkPrefix + APPSTORE_ID;
    APPSTORE_SHARE_LINK = appStoreShareLinkPrefix + APPSTORE_ID;
    PLAYSTORE_LINK = playStoreLinkPrefix + BUNDLE_ID;
    PLAYSTORE_SHARE_LINK = playStoreShareLinkPrefix + BUNDLE_ID;
    FACEBOOK_LINK = facebookLinkPrefix + FACEBOOK_ID;
    TWITTER_LINK = twitterLinkPrefix + TWITTER_NAME;
}

AppInfo AppInfo::Load() {
    const auto data = engine::Resources::SceneData("AppInfo");  // a missing or broken file is logged there
    if (!data)
        return {};
    try {
        return engine::JsonSerializer::FromTree<AppInfo>(*data);
    } catch (const engine::JsonError& e) {
        engine::Log::Error(
            "Scene data AppInfo does not fit the application record ({}); using the built-in values",
            e.what());
        return {};
    }
}
