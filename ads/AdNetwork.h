#pragma once
// AdNetwork: the ad kit's list of networks (codes 1 to 11, 0 = none) and its automatic loading modes,
// with the names the ad configuration carries for them. A name outside the lists reads as none (one
// log line naming it), so a studio's typo switches that network off instead of ending the program.

#include <array>
#include <string>
#include <string_view>

namespace Zanth::OwnAd {

enum class AdNetwork : int {
    None = 0,
    Aurora = 1,
    Beacon = 2,
    Cinder = 3,
    Drift = 4,
    Echo = 5,
    Flare = 6,
    Glimmer = 7,
    Halo = 8,
    Ion = 9,
    Jade = 10,
    Kite = 11,
};

enum class AutoAdLoadingMode : int { None = 0, LoadDefaultAds = 1, LoadAllDefinedPlacements = 2 };

inline constexpr int kAdNetworkCount = 11;
inline constexpr std::array<std::string_view, kAdNetworkCount> kAdNetworkNames = {
    "Aurora", "Beacon", "Cinder", "Drift", "Echo", "Flare", "Glimmer", "Halo", "Ion", "Jade", "Kite"};

/// The network of `name` (exact, case-sensitive); None, logged, for a name outside the list.
AdNetwork ParseAdNetwork(std::string_view name);
/// The mode of `name`; None, logged, for a name outside the list.
AutoAdLoadingMode ParseAutoAdLoadingMode(std::string_view name);
/// The network's name, "None" for none.
std::string AdNetworkName(AdNetwork net);
/// The network of a stored code; None for a code outside 0..11.
AdNetwork AdNetworkFromCode(int code);

}  // namespace Zanth::OwnAd
