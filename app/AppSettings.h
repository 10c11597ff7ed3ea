#pragma once
// AppSettings: what a player or a studio configures beyond the stored settings, read from
// "config.json" in the data folder. Every key is optional; an empty address means "use the service
// embedded in the game". A missing file is written with the defaults so it can be edited; a broken
// one is left untouched and the defaults are used (one error line).

#include <filesystem>
#include <string>

namespace app {

struct AppSettings {
    /// Base address of the maker's web service (leaderboard, ad configuration, game list).
    std::string serviceUrl;
    /// Base address of the cross-promotion file host (properties text, icons, banners).
    std::string fileHostUrl;
    /// Base address of the IP-geolocation service (the game asks its "/json" path).
    std::string geoIpUrl;
    /// Address of the secondary IP-location interface; empty: not used.
    std::string ipLocationUrl;
    /// That interface's access key; empty: the interface is not used. Kept out of every log line.
    std::string ipLocationKey;
    /// Page the connectivity probe fetches.
    std::string probeUrl;

    static constexpr const char* kFileName = "config.json";

    /// Reads the settings from `dataDir`, creating the file with defaults when it does not exist.
    static AppSettings Load(const std::filesystem::path& dataDir);
    std::string ToJsonText() const;
};

}  // namespace app
