/*
 * Fetches the list of promoted games with a POST, checks the answer and holds the result in
 * ownAdCfg for the widget to read. A good answer replaces the list and is saved to the cache file;
 * a failed request or a refused answer goes to LoadForLoc instead. Both ways then pass through
 * RemoveSeflCfg before the caller's onFinish runs, so the callback sees a filtered list. An answer
 * of "[]" sets isNetDataSetNull, after which LoadAdCfg and GetOwnAdCfg return at once.
 */
#include "ads/OwnAdNetCfg.h"

#include "ads/BestGifCache.h"
#include "ads/GIFPlay.h"
#include "ads/InstalledApps.h"
#include "ads/OwnAdLocaData.h"
#include "ads/PlainName.h"
#include "engine/core/Log.h"
#include "engine/json/JsonParser.h"
#include "engine/storage/DataFolder.h"
#include "net/C_WebRequest.h"
#include "net/ServiceEndpoints.h"
#include "profile/JsonFileManager.h"
#include "shell/AppInfo.h"
#include "shell/Singleton.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace Zanth::OwnAd {
namespace {

constexpr const char* kRequiredMembers[] = {"appName", "packageName"};

bool EndsWithGif(const std::string& name) {
    // The length test refuses a file called just ".gif"; the comparison is case-sensitive, so
    // "a.GIF" does not count.
    return name.size() > 4 && name.ends_with(".gif");
}

}  // namespace

OwnAdNetCfg& OwnAdNetCfg::Instance() {
    return Singleton<OwnAdNetCfg>::Instance();
}

void OwnAdNetCfg::ResetForTests() {
    Singleton<OwnAdNetCfg>::ResetForTests();
    isNetDataSetNull = false;
    isHadLoadLoc = false;
}

void OwnAdNetCfg::LoadAdCfg(const std::function<void()>& onFinish) {
    if (isNetDataSetNull)
        return;
    if (ownAdCfg) {
        // ownAdCfg is already filtered here, so with 3 games left, 3 cached banners are enough to
        // skip the request and call back at once.
        if (BestGifCache::Instance().GetCacheCount() >= static_cast<int>(ownAdCfg->size())) {
            GIFPlay::IsHadLoadComplete = true;
            if (onFinish)
                onFinish();
            return;
        }
        GIFPlay::IsHadLoadComplete = false;
    }
    const AppInfo& app = AppInfo::Instance();
    const Net::FormMap form{
        {"package", app.BUNDLE_ID}, {"version_code", app.BundelVersionCode}, {"type", "1"}};
    Net::C_WebRequest::Instance().PostJson(
        ServiceEndpoints::Current().service + "/API/adAppList", form,
        // The answer may come after a reset (tests), so it reaches the list through Instance().
        [onFinish](const std::string& text) {
            // Only this exact text ends the promotion. "[ ]" with a space parses to an empty list
            // in OnAnswer and falls back to the cache.
            if (text == "[]") {
                isNetDataSetNull = true;
                return;
            }
            Instance().OnAnswer(text);
            // Filtering comes after OnAnswer has saved the text, so the cache file keeps games
            // that are installed now and may be gone in a later run.
            Instance().RemoveSeflCfg();
            if (onFinish)
                onFinish();
        },
        [onFinish] {
            // PostJson has logged the failure (a status of 400 or more included).
            Instance().LoadForLoc();
            Instance().RemoveSeflCfg();
            if (onFinish)
                onFinish();
        });
}

void OwnAdNetCfg::OnAnswer(const std::string& text) {
    if (text.empty()) {
        engine::Log::Error("ownAdCfg ' text is null");
        LoadForLoc();
        return;
    }
    std::string why;
    std::optional<std::vector<OwnAdCfg>> list = ParseList(text, &why);
    if (!list) {
        // Not the game list (an error object, a changed format): the cache keeps the last good one.
        engine::Log::Error("OwnAdCfg answer is not a game list ({}); the cached list is used", why);
        LoadForLoc();
        return;
    }
    if (list->empty()) {
        engine::Log::Error("OwnAdCfg is FromJson (net) get null or error");
        LoadForLoc();
        return;
    }
    ownAdCfg = std::move(list);
    if (OwnAdLocaData::keepFiles) {
        // The received text is written, not the parsed list, so members that OwnAdCfg does not
        // read survive in the file.
        JsonFileManager::SaveJson(ownAdCfgFileName, text, false);
        // This runs before RemoveSeflCfg, so banners of installed games are still named in the
        // list and stay on disk.
        DeleteOldGifFiles();
    }
}

// The shape is checked on the parsed tree first, then the text is converted to structs. `why` must
// not be null; it is written only when nothing is returned.
std::optional<std::vector<OwnAdCfg>> OwnAdNetCfg::ParseList(const std::string& text, std::string* why) {
    engine::Json tree;
    std::string error;
    if (!engine::JsonParser::TryParse(text, tree, &error)) {
        *why = error;
        return std::nullopt;
    }
    if (!tree.is_array()) {
        *why = "not a list";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const engine::Json& entry = tree[i];
        if (!entry.is_object()) {
            *why = "entry " + std::to_string(i) + " is not an object";
            return std::nullopt;
        }
        // One bad entry refuses the whole list: if the second game lacks its id, the reason reads
        // "entry 1 has no text packageName".
        for (const char* member : kRequiredMembers) {
            const auto it = entry.find(member);
            if (it == entry.end() || !it->is_string()) {
                *why = "entry " + std::to_string(i) + " has no text " + member;
                return std::nullopt;
            }
        }
    }
    try {
        // A conversion that yields nothing becomes an empty list, which OnAnswer treats like an
        // empty answer and replaces with the cache.
        return JsonFileManager::FromJson<std::vector<OwnAdCfg>>(text, false)
            .value_or(std::vector<OwnAdCfg>{});
    } catch (const std::exception& e) {
        *why = e.what();
        return std::nullopt;
    }
}

const std::vector<OwnAdCfg>* OwnAdNetCfg::GetOwnAdCfg(const std::function<void()>& /*onFinish*/) {
    if (isNetDataSetNull)
        return nullptr;
    if (!ownAdCfg) {
        LoadAdCfg(nullptr);
        engine::Log::Error("own adcfg is wait to load");
        return nullptr;
    }
    // The pointer leads into ownAdCfg, so callers copy the list rather than hold the pointer
    // across a later load or filtering.
    return &*ownAdCfg;
}

void OwnAdNetCfg::LoadForLoc() {
    if (isHadLoadLoc)
        return;
    // Set before reading, so a missing or unreadable cache file is not tried again on later
    // failures.
    isHadLoadLoc = true;
    auto cached =
        JsonFileManager::GetObjectListForJsonName<std::vector<OwnAdCfg>>(ownAdCfgFileName, false, false);
    if (cached)
        ownAdCfg = std::move(cached);
}

void OwnAdNetCfg::RemoveSeflCfg() {
    if (!ownAdCfg || ownAdCfg->empty())
        return;
    const std::string& self = AppInfo::Instance().BUNDLE_ID;
    std::vector<OwnAdCfg> kept;
    for (const OwnAdCfg& cfg : *ownAdCfg) {
        if (cfg.packageName != self && !InstalledApps::IsInstallApp(cfg.packageName, ""))
            kept.push_back(cfg);
    }
    // The list may end up empty but is still set, so GetOwnAdCfg then returns an empty list and
    // not null.
    ownAdCfg = std::move(kept);
}

void OwnAdNetCfg::DeleteOldGifFiles() {
    if (!ownAdCfg)
        return;
    std::set<std::string> keep;
    for (const OwnAdCfg& cfg : *ownAdCfg) {
        if (cfg.gifLink.empty())
            continue;
        if (auto name = PlainFileNameOfUrl(cfg.gifLink))
            keep.insert(*name);
        else
            engine::Log::Error("{} does not end in a plain file name; no banner file is kept for it",
                               cfg.gifLink);
    }
    // With no usable banner name in the list nothing is deleted, rather than every GIF in the
    // folder.
    if (keep.empty())
        return;
    const std::filesystem::path folder = engine::DataFolder::Get();
    std::error_code ec;
    // If the folder cannot be opened, the error code overload gives an end iterator and the loop
    // does not run.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        std::error_code typeError;
        if (!entry.is_regular_file(typeError) || !EndsWithGif(name) || keep.contains(name))
            continue;
        std::error_code removeError;
        std::filesystem::remove(entry.path(), removeError);
    }
}

}  // namespace Zanth::OwnAd
