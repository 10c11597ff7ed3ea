/*
 * Loads a JSON array of country codes, picks random entries from it and turns a code into a flag
 * image path. The sprite getters only chain these steps, so a list that cannot be loaded still
 * ends in the default flag: the random pick yields an empty code, which fails the letter check.
 */
#include "net/CountryIcoManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/json/JsonSerializer.h"
#include "engine/locale/Format.h"
#include "engine/render/SpriteAssets.h"
#include "engine/resources/Resources.h"

// The pointer refers to the member, which is not replaced once loaded, so it stays valid as long
// as this object.
const std::vector<std::string>* CountryIcoManager::Codes() {
    if (_codes)
        return &*_codes;
    const std::optional<std::string> text = engine::Resources::LoadText("Cfg/CountryToCode");
    if (!text) {
        engine::Log::Error(" CountryToCode [no asset] - fatal!!!");
        return nullptr;
    }
    std::vector<std::string> codes;
    try {
        codes = engine::JsonSerializer::FromJson<std::vector<std::string>>(*text);
    } catch (const std::exception&) {
        // Broken JSON joins the empty-list case below: nothing is cached and the next call reads
        // the asset again.
        codes.clear();
    }
    if (codes.empty()) {
        engine::Log::Error("CountryToCode is null - fatal!!!");
        return nullptr;
    }
    _codes = std::move(codes);
    return &*_codes;
}

std::string CountryIcoManager::GetRandomCountryCode() {
    const std::vector<std::string>* codes = Codes();
    if (!codes)
        return {};
    return (*codes)[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(codes->size())))];
}

bool CountryIcoManager::IsCountryCode(const std::string& code) {
    return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

std::string CountryIcoManager::GetCountryIcoPathByCode(const std::string& countryCode) {
    // Only two capital letters name a flag: a code from a server never reaches another resource.
    std::string path = engine::Format(icoPath, countryCode);
    // "US" is looked up as "CountryIcos/US@2x"; "us" or "" gets the default flag without any
    // lookup.
    if (IsCountryCode(countryCode) && engine::Resources::ResolveImage(path))
        return path;
    engine::Log::Error("{} country ico is null", countryCode);
    return kDefaultFlag;
}

std::shared_ptr<engine::Sprite> CountryIcoManager::GetCountryIcoByCode(const std::string& countryCode) {
    return engine::SpriteAssets::Get(GetCountryIcoPathByCode(countryCode));
}

std::shared_ptr<engine::Sprite> CountryIcoManager::GetRandomCountryIcoByCode() {
    return GetCountryIcoByCode(GetRandomCountryCode());
}
