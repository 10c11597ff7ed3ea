#pragma once
// LocationFromIP: the human's country, from the public IP address as a geolocation service sees it.
// The code is looked up once per install (until a lookup succeeds) when the component starts, and
// kept in the stored settings under "countrycode"; `countrycod()` reads it from there.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/json/JsonFields.h"

#include <string>

/// The geolocation service's answer (the members the game reads).
struct IPInfo {
    std::string query;
    std::string status;
    std::string countryCode;
    std::string region;
    std::string regionName;
    std::string city;
    std::string message;
    RB_JSON_FIELDS(query, status, countryCode, region, regionName, city, message)
};

class LocationFromIP : public engine::Component {
  public:
    /// The stored-settings key of the code.
    static constexpr const char* code = "countrycode";

    /// The geolocation address: its host is a setting, its path "/json".
    std::string url;

    /// The player's country code ("" while unknown).
    static std::string countrycod();
    static void ResetForTests();

    void Start() override;
    /// The device's first local IPv4 address (logged), or "" when it has none.
    static std::string GetIP();

  private:
    engine::Routine Lookup();
    static std::string& Remembered();
};
