/*
 * Sets up one scene object that answers the match's country questions and serves those answers
 * afterwards. Build adds the IP lookup, points it at the configured service and registers the
 * Countries component with the match. The player's code is then read from the lookup's static
 * result, while random codes and flag paths come from the shared CountryIcoManager.
 */
#include "net/Countries.h"

#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "net/BaiduIPLocation.h"
#include "net/CountryIcoManager.h"
#include "net/LocationFromIP.h"
#include "net/ServiceEndpoints.h"
#include "shell/Singleton.h"

Countries& Countries::Build(engine::Scene& scene, GameContext& context) {
    engine::GameObject& host = scene.CreateObject("Countries");
    auto& lookup = host.AddComponent<LocationFromIP>();
    // With no geoIp address the component keeps whatever url it was created with.
    if (context.endpoints && !context.endpoints->geoIp.empty())
        lookup.url = context.endpoints->geoIp + "/json";
    if (context.endpoints)
        Zanth::Net::BaiduIPLocation::Configure(host, context.endpoints->ipLocation,
                                               context.endpoints->ipLocationKey);
    auto& countries = host.AddComponent<Countries>();
    context.services.countries.Set(countries, &countries);
    return countries;
}

std::string Countries::RandomCountryCode() {
    return Singleton<CountryIcoManager>::Instance().GetRandomCountryCode();
}

std::string Countries::PlayerCountryCode() {
    return LocationFromIP::countrycod();
}

std::string Countries::FlagImage(const std::string& code) {
    // Until the first lookup has answered, the human simply has no country yet: no flag to look for.
    if (code.empty())
        return CountryIcoManager::kDefaultFlag;
    return Singleton<CountryIcoManager>::Instance().GetCountryIcoPathByCode(code);
}
