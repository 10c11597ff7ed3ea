/*
 * Obtains the ad configuration from the service, or from local copies when that fails, and holds
 * the parsed result for the rest of the game. LoadDpPoly decides whether to ask, and OnAnswer
 * checks the reply step by step and either installs and caches it or turns to Fallback. Fetched
 * and local texts both pass through Parse and RemoveOtherAdPlatform before they reach dPPolymer,
 * the state that readers see. The static isHadLoad flag limits the local read to one attempt.
 */
#include "ads/AdPolyCfg.h"

#include "ads/AdDisplayer.h"
#include "engine/core/Log.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonUtility.h"
#include "engine/net/WebRequest.h"
#include "engine/resources/Resources.h"
#include "engine/storage/DataFolder.h"
#include "net/C_WebRequest.h"
#include "net/ServiceEndpoints.h"
#include "profile/JsonFileManager.h"
#include "profile/LocalData.h"
#include "profile/TimeSpanManager.h"
#include "shell/AppInfo.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Zanth::OwnAd {
namespace {

// Works on raw characters without regard to quotes, so spaces inside string values go too: "Load
// Default Ads" would become "LoadDefaultAds".
std::string WithoutWhiteSpace(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c != '\n' && c != ' ' && c != '\t' && c != '\r')
            out.push_back(c);
    }
    return out;
}

// What the game cannot run without: the master switch and the two names it parses.
std::optional<std::string> MissingMember(const nlohmann::json& tree) {
    if (!tree.is_object())
        return "not a JSON object";
    // contains must come first: on a const JSON object, operator[] with an absent key is undefined
    // behaviour. The type is strict, so an "enable" of 1 or "true" is refused.
    if (!tree.contains("enable") || !tree["enable"].is_boolean())
        return "no boolean \"enable\"";
    for (const char* name : {"defultInitAdPlatform", "autoAdLoadingMode"}) {
        if (!tree.contains(name) || !tree[name].is_string())
            return std::string("no text \"") + name + "\"";
    }
    return std::nullopt;
}

std::optional<std::string> ReadCacheFile(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports a bad path as false instead of throwing. Binary mode keeps
    // the bytes as stored, which the comparison in OnAnswer relies on.
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Keeps a long error page from flooding the log; substr stops at the end of a shorter text.
std::string Clip(std::string_view text) {
    return std::string(text.substr(0, 160));
}

}  // namespace

bool AdPolyCfg::isHadLoad = false;

std::string AdPolyCfg::Url() const {
    const std::string& base = baseUrl.empty() ? ServiceEndpoints::Current().service : baseUrl;
    const AppInfo& app = AppInfo::Instance();
    // The two values are the application's own, sent as they are.
    return base + kPath + "?appPackage=" + app.BUNDLE_ID + "&versionCode=" + app.BundelVersionCode;
}

std::optional<DPPolymer> AdPolyCfg::Parse(std::string_view text, std::string& why) {
    const std::string compact = WithoutWhiteSpace(text);
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value, tested next.
    const nlohmann::json tree = nlohmann::json::parse(compact, nullptr, false);
    if (tree.is_discarded()) {
        why = "not JSON";
        return std::nullopt;
    }
    // Checked on the raw tree before the typed conversion, so that `why` can name the exact member
    // at fault.
    if (const std::optional<std::string> missing = MissingMember(tree)) {
        why = *missing;
        return std::nullopt;
    }
    try {
        return engine::JsonUtility::FromJson<DPPolymer>(compact);
    } catch (const engine::JsonError& e) {
        why = e.what();
        return std::nullopt;
    }
}

void AdPolyCfg::LoadDpPoly(const std::function<void()>& onFinish) {
    // The timer is consulted only once a configuration is loaded. Before that the call always goes
    // on, whatever refresh time is recorded.
    if (dPPolymer && !TimeSpanManager::Instance().CheckTimeOverOrNull(kFrequencyKey))
        return;
    // A run pointed at no service reads its cached or shipped configuration without asking.
    if (baseUrl.empty() && ServiceEndpoints::Current().service.empty()) {
        engine::Log::Info("ownPolyCfg: no ad-configuration service set; using the cached or shipped one");
        Fallback();
        if (onFinish)
            onFinish();
        return;
    }
    // The singleton lives for the run, so the answer may reach it; the completion is the caller's.
    Net::C_WebRequest::Instance().Get(Url(), [onFinish](engine::WebRequest& request) {
        Instance().OnAnswer(request.responseCode(), request.isNetworkError(), request.error(),
                            request.text());
        // Runs after OnAnswer on success and failure alike, so the caller can read Current() here.
        // That may still be null if no local copy could be read either.
        if (onFinish)
            onFinish();
    });
}

void AdPolyCfg::OnAnswer(long status, bool transportFailed, const std::string& error,
                         const std::string& text) {
    if (transportFailed) {
        engine::Log::Warning("ownPolyCfg request failed: {}", error);
        Fallback();
        return;
    }
    // An error answer is a failed fetch, whatever its body says: it must not replace a good cache.
    if (status >= 400) {
        engine::Log::Error("ownPolyCfg request failed: status {} {}", status, Clip(text));
        Fallback();
        return;
    }
    if (text.empty()) {
        engine::Log::Error("ownPolyCfg ' text is null");
        Fallback();
        return;
    }
    std::string why;
    std::optional<DPPolymer> result = Parse(text, why);
    if (!result) {
        engine::Log::Error("ownPolyCfg is FromJson (net) get null or error: {}", why);
        Fallback();
        return;
    }
    AdDisplayer::adState = result->enable;
    dPPolymer = RemoveOtherAdPlatform(std::move(*result));
    // The same text is not written again, and a read-only data folder (reported once at start-up)
    // keeps its cache as it is.
    const std::string cachePath = JsonFileManager::GetJsonPath(ownPolyCfgFileName);
    const std::optional<std::string> cached = ReadCacheFile(cachePath);
    // The cache holds the answer as received, before other networks are filtered out, which is why
    // LoadForLoc filters again. A cached copy that differs only by one final newline counts as the
    // same text.
    const bool same = cached && (*cached == text || *cached == text + "\n");
    if (!same && engine::DataFolder::IsWritable(engine::DataFolder::Get()))
        JsonFileManager::SaveJson(ownPolyCfgFileName, text, false);
    Helper::LocalData::SaveData(kDefaultPlatformKey, static_cast<int>(dPPolymer->DefultInitAdPlatform_enum()),
                                false);
    // Saved as the enum's number, not its name: LoadDefaultAds is written as 1. Renumbering the
    // enum would change the meaning of values already stored.
    Helper::LocalData::SaveData(kLoadingModeKey, static_cast<int>(dPPolymer->AutoAdLoadingMode_enum()),
                                false);
    // With a value of 0 this answer records no new refresh time.
    if (dPPolymer->refreshFrequencySecond != 0)
        TimeSpanManager::Instance().AddRecordTime(kFrequencyKey, 0, 0, dPPolymer->refreshFrequencySecond);
}

void AdPolyCfg::Fallback() {
    LoadForLoc();
}

void AdPolyCfg::LoadForLoc() {
    if (isHadLoad)
        return;
    // Set before reading, so a failed attempt is not repeated either. Later calls return at once
    // and leave dPPolymer as it is.
    isHadLoad = true;
    std::string why;
    std::optional<std::string> text = ReadCacheFile(JsonFileManager::GetJsonPath(ownPolyCfgFileName));
    std::string source = "ownPolyCfg.json";
    if (!text) {
        text = engine::Resources::LoadText(kBuiltInPath);
        source = kBuiltInPath;
    }
    if (!text || text->empty())
        return;
    std::optional<DPPolymer> result = Parse(*text, why);
    if (!result) {
        engine::Log::Error("{} is not an ad configuration: {}", source, why);
        return;
    }
    dPPolymer = RemoveOtherAdPlatform(std::move(*result));
}

DPPolymer AdPolyCfg::RemoveOtherAdPlatform(DPPolymer target) {
    if (target.AutoAdLoadingMode_enum() != AutoAdLoadingMode::LoadDefaultAds)
        return target;
    // The first interstitial flow decides which network stays, and the rewarded list counts only
    // when the interstitial one is absent or empty. Banner flows never decide; with banners alone
    // the configuration comes back unchanged.
    const std::vector<Flow>* source = nullptr;
    if (target.interConfig && !target.interConfig->flow.empty())
        source = &target.interConfig->flow;
    else if (target.rebornConfig && !target.rebornConfig->flow.empty())
        source = &target.rebornConfig->flow;
    if (!source)
        return target;
    // Must be a copy: `source` points into target, and `keep` replaces the very list this name
    // comes from.
    const std::string inUse = source->front().platform;
    auto keep = [&](AdConfig& config) {
        std::vector<Flow> kept;
        // Order and duplicates survive. If Beacon is in use, the flows Beacon, Cinder, Beacon
        // become two Beacon entries, and a list with only Cinder ends up empty.
        for (const Flow& f : config.flow) {
            if (f.platform == inUse)
                kept.push_back(f);
        }
        config.SetFlows(std::move(kept));
    };
    if (target.bannerConfig)
        keep(*target.bannerConfig);
    if (target.interConfig)
        keep(*target.interConfig);
    if (target.rebornConfig)
        keep(*target.rebornConfig);
    return target;
}

const DPPolymer* AdPolyCfg::GetDPPolymer() {
    if (!dPPolymer) {
        // Without a service the fallback may fill dPPolymer during this very call, yet the result
        // is still null; the next call hands it out. The returned pointer refers to the member
        // itself, whose contents a later load replaces.
        LoadDpPoly(nullptr);
        return nullptr;
    }
    return &*dPPolymer;
}

}  // namespace Zanth::OwnAd
