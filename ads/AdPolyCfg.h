#pragma once
// AdPolyCfg: the ad-network configuration of the run. It is fetched from the maker's service
// ("/API/adConfig" with the package id and version code), cached verbatim as "ownPolyCfg.json" and
// fetched again only once its refresh time has run out. When a fetch fails — no answer, a status of
// 400 or more, an empty text, or a text that is not a configuration with its required members — the
// cache is left as it was and the cached (else the shipped "Cfg/DPPolymerCfg") configuration is read,
// once per run, with one log line saying why.

#include "ads/DPPolymer.h"
#include "shell/Singleton.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Zanth::OwnAd {

class AdPolyCfg : public Singleton<AdPolyCfg> {
  public:
    static constexpr const char* ownPolyCfgFileName = "ownPolyCfg";
    static constexpr const char* kPath = "/API/adConfig";
    static constexpr const char* kFrequencyKey = "OwnAdPoly_Frequency";
    static constexpr const char* kDefaultPlatformKey = "AdPlatformDefultSet";
    static constexpr const char* kLoadingModeKey = "AutoAdLoadingMode";
    static constexpr const char* kBuiltInPath = "Cfg/DPPolymerCfg";

    /// The local fallback has been read in this run.
    static bool isHadLoad;

    /// Fetches the configuration unless one is loaded and its refresh time is ahead (then nothing
    /// runs, `onFinish` included). `onFinish` runs once the answer or the fallback is in.
    void LoadDpPoly(const std::function<void()>& onFinish);
    /// The current configuration; null (and a fetch started) when none is loaded yet.
    const DPPolymer* GetDPPolymer();
    /// The current configuration, without starting anything.
    const DPPolymer* Current() const { return dPPolymer ? &*dPPolymer : nullptr; }
    /// Reads the cache, else the shipped configuration, once per run.
    void LoadForLoc();
    /// With the "LoadDefaultAds" mode, only the network of the first interstitial (else rewarded)
    /// flow stays in the banner, interstitial and rewarded lists.
    static DPPolymer RemoveOtherAdPlatform(DPPolymer target);

    /// A configuration from its text (white space removed first); nothing, with a reason, when the text
    /// is not a configuration with `enable`, `defultInitAdPlatform` and `autoAdLoadingMode`.
    static std::optional<DPPolymer> Parse(std::string_view text, std::string& why);

    std::string Url() const;
    /// The service's base address; empty means the run's endpoints (tests point it elsewhere).
    std::string baseUrl;
    std::optional<DPPolymer> dPPolymer;

  private:
    void OnAnswer(long status, bool transportFailed, const std::string& error, const std::string& text);
    void Fallback();
};

}  // namespace Zanth::OwnAd
