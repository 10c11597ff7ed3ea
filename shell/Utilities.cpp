/*
 * Opens the store link held by AppInfo, refusing an empty one and otherwise returning what the
 * link opener reports.
 */
#include "shell/Utilities.h"

#include "engine/core/Log.h"
#include "engine/platform/LinkOpener.h"
#include "shell/AppInfo.h"

namespace Zanth {

bool Utilities::RateApp() {
    const std::string& link = AppInfo::Instance().PLAYSTORE_SHARE_LINK;
    if (link.empty()) {
        engine::Log::Warning("no store page to rate the game on");
        return false;
    }
    engine::Log::Info("rating: opening the store page {}", link);
    return engine::LinkOpener::Open(link);
}

}  // namespace Zanth
