/*
 * Derives lookups from the service's ad records. The parsed network and mode codes and the
 * de-duplicated flow list are worked out on first read and kept in mutable optionals, so a later
 * change to the source string does not alter a code already parsed.
 */
#include "ads/DPPolymer.h"

#include <algorithm>

namespace Zanth::OwnAd {

AdNetwork Flow::adNet() const {
    if (!adNet_)
        adNet_ = ParseAdNetwork(platform);
    return *adNet_;
}

const std::vector<Flow>* AdConfig::PlatformFirstPlc() const {
    if (flow.empty())
        return nullptr;
    if (!platformOnePlc_) {
        std::vector<Flow> firsts;
        for (const Flow& f : flow) {
            // Compares the raw names, not the parsed codes, so two unknown networks with different
            // names both stay.
            const bool taken = std::any_of(firsts.begin(), firsts.end(),
                                           [&](const Flow& t) { return t.platform == f.platform; });
            if (!taken)
                firsts.push_back(f);
        }
        platformOnePlc_ = std::move(firsts);
    }
    return &*platformOnePlc_;
}

void AdConfig::SetFlows(std::vector<Flow> flows) {
    flow = std::move(flows);
    platformOnePlc_.reset();
}

AdNetwork DPPolymer::DefultInitAdPlatform_enum() const {
    if (!defultInitAdPlatform_)
        defultInitAdPlatform_ = ParseAdNetwork(defultInitAdPlatform);
    return *defultInitAdPlatform_;
}

AutoAdLoadingMode DPPolymer::AutoAdLoadingMode_enum() const {
    if (!autoAdLoadingMode_)
        autoAdLoadingMode_ = ParseAutoAdLoadingMode(autoAdLoadingMode);
    return *autoAdLoadingMode_;
}

// Searches from the back, so keys must ascend. With {1→5, 7→3}, 8 days gives 3, 4 days gives 5 and
// 0 days gives 0.
int FrequencyLookup(const std::vector<Frequency>* table, int totalLoginDays) {
    if (!table)
        return 0;
    for (auto it = table->rbegin(); it != table->rend(); ++it) {
        if (totalLoginDays >= it->key)
            return it->value;
    }
    return 0;
}

}  // namespace Zanth::OwnAd
