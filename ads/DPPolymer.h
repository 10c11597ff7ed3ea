#pragma once
// DPPolymer: the ad-network configuration the maker's service sends per package and version: which
// networks serve banners, interstitials and rewarded videos, with what weights and how often. The
// records read and write the service's JSON members by their exact names; the parsed network and mode
// codes are kept beside them, filled on first use.

#include "ads/AdNetwork.h"
#include "engine/json/JsonFields.h"

#include <optional>
#include <string>
#include <vector>

namespace Zanth::OwnAd {

struct Flow {
    /// The placement id at that network.
    std::string key;
    /// The network's name.
    std::string platform;
    /// Relative weight for the weighted pick (a negative one counts as 0).
    int weight = 0;

    /// The network named by `platform` (None for an unknown name), parsed once.
    AdNetwork adNet() const;

    RB_JSON_FIELDS(key, platform, weight)

  private:
    mutable std::optional<AdNetwork> adNet_;
};

struct Frequency {
    /// A total-login-day threshold.
    int key = 0;
    /// The count that applies from that day on.
    int value = 0;
    RB_JSON_FIELDS(key, value)
};

struct AdConfig {
    bool enable = false;
    std::vector<Flow> flow;

    /// The flows in order, only the first of each network name; null when there are none. Built on
    /// first read and kept until the flows are replaced through SetFlows.
    const std::vector<Flow>* PlatformFirstPlc() const;
    void SetFlows(std::vector<Flow> flows);

    RB_JSON_FIELDS(enable, flow)

  private:
    mutable std::optional<std::vector<Flow>> platformOnePlc_;
};

struct AdInterConfig : AdConfig {
    std::vector<Frequency> frequency;
    RB_JSON_FIELDS(enable, flow, frequency)
};

struct DPPolymer {
    std::string version;
    std::string versionDesc;
    bool enable = false;
    std::string defultInitAdPlatform;
    std::string autoAdLoadingMode;
    int oldUserIdentTime = 0;
    int refreshFrequencySecond = 0;
    std::optional<AdConfig> bannerConfig;
    std::optional<AdInterConfig> interConfig;
    std::optional<AdInterConfig> rebornConfig;
    std::optional<AdConfig> skinConfig;

    AdNetwork DefultInitAdPlatform_enum() const;
    AutoAdLoadingMode AutoAdLoadingMode_enum() const;

    RB_JSON_FIELDS(version, versionDesc, enable, defultInitAdPlatform, autoAdLoadingMode, oldUserIdentTime,
                   refreshFrequencySecond, bannerConfig, interConfig, rebornConfig, skinConfig)

  private:
    mutable std::optional<AdNetwork> defultInitAdPlatform_;
    mutable std::optional<AutoAdLoadingMode> autoAdLoadingMode_;
};

/// The count of a frequency table for `totalLoginDays`: the value of the last entry whose key the days
/// reach; 0 for a missing or empty table or when no entry qualifies.
int FrequencyLookup(const std::vector<Frequency>* table, int totalLoginDays);

}  // namespace Zanth::OwnAd
