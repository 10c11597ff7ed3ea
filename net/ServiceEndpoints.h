#pragma once
// ServiceEndpoints: the addresses of the outside services the game talks to, set once at start-up
// (from the settings file, or pointing at the service embedded in the game). Each is a base address
// without a trailing slash; the features append their own paths.

#include <string>

struct ServiceEndpoints {
    /// The maker's web service: "/API/adConfig", "/API/adAppList", "/API/app/leaderboard", "/API/games/...".
    std::string service;
    /// The cross-promotion file host: the properties text, icons and GIF banners.
    std::string fileHost;
    /// The IP-geolocation service; the game asks its "/json" path.
    std::string geoIp;
    /// The secondary IP-location interface; empty when not used.
    std::string ipLocation;
    /// Its access key (a setting, never logged); the interface is used only when both are given.
    std::string ipLocationKey;
    /// The page the connectivity probe fetches.
    std::string probe;

    static ServiceEndpoints& Current();
};
