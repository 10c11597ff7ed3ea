/*
 * Converts ad networks and loading modes between configuration text, integer codes and enum
 * values, mapping any unrecognised input to None instead of failing.
 */
#include "ads/AdNetwork.h"

#include "engine/core/Log.h"

namespace Zanth::OwnAd {

AdNetwork ParseAdNetwork(std::string_view name) {
    // The table has no entry for None, so index i holds code i + 1: "Beacon" sits at index 1 and
    // comes back as 2.
    for (int i = 0; i < kAdNetworkCount; ++i) {
        if (kAdNetworkNames[static_cast<std::size_t>(i)] == name)
            return static_cast<AdNetwork>(i + 1);
    }
    // The literal "None" is a valid setting and stays out of the log; an empty name is logged.
    if (name != "None")
        engine::Log::Error("unknown ad network \"{}\": read as none", name);
    return AdNetwork::None;
}

AutoAdLoadingMode ParseAutoAdLoadingMode(std::string_view name) {
    if (name == "LoadDefaultAds")
        return AutoAdLoadingMode::LoadDefaultAds;
    if (name == "LoadAllDefinedPlacements")
        return AutoAdLoadingMode::LoadAllDefinedPlacements;
    if (name != "None")
        engine::Log::Error("unknown ad loading mode \"{}\": read as None", name);
    return AutoAdLoadingMode::None;
}

std::string AdNetworkName(AdNetwork net) {
    const int code = static_cast<int>(net);
    if (code < 1 || code > kAdNetworkCount)
        return "None";
    return std::string(kAdNetworkNames[static_cast<std::size_t>(code - 1)]);
}

AdNetwork AdNetworkFromCode(int code) {
    return code >= 0 && code <= kAdNetworkCount ? static_cast<AdNetwork>(code) : AdNetwork::None;
}

}  // namespace Zanth::OwnAd
