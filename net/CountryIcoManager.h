#pragma once
// CountryIcoManager: the list of countries a character may come from ("Cfg/CountryToCode", loaded on
// first use and again on the next use while it failed) and the flag image of each.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

class CountryIcoManager {
  public:
    static constexpr const char* icoPath = "CountryIcos/{0}@2x";
    /// The image shown when a country has none: the match's default flag.
    static constexpr const char* kDefaultFlag = "UI/flag_default";

    /// A uniformly random entry of the list ("" when the list cannot be loaded or is empty).
    std::string GetRandomCountryCode();
    /// Logical path of the flag of `countryCode`, or the default flag (one log line) when it has none.
    std::string GetCountryIcoPathByCode(const std::string& countryCode);
    std::shared_ptr<engine::Sprite> GetCountryIcoByCode(const std::string& countryCode);
    std::shared_ptr<engine::Sprite> GetRandomCountryIcoByCode();

    /// Two ASCII capital letters, the only codes stored or looked up.
    static bool IsCountryCode(const std::string& code);

    /// The list, loading it when needed; null while it cannot be read.
    const std::vector<std::string>* Codes();

  private:
    std::optional<std::vector<std::string>> _codes;
};
