#include "service/ContentStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "service/ServiceLog.h"

namespace service {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

// Thrown inside this file only, when a content file does not fit its shape.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::optional<json> ReadJson(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    json doc = json::parse(text.str(), nullptr, false);
    if (doc.is_discarded())
        throw ContentError("not valid JSON");
    return doc;
}

template <typename T>
T Member(const json& obj, const char* key, T fallback) {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        return fallback;
    if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string())
            throw ContentError(std::string("\"") + key + "\" must be a string");
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean())
            throw ContentError(std::string("\"") + key + "\" must be true or false");
    } else {
        if (!it->is_number_integer())
            throw ContentError(std::string("\"") + key + "\" must be an integer");
    }
    return it->get<T>();
}

const json& ArrayMember(const json& obj, const char* key) {
    static const json kEmpty = json::array();
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        return kEmpty;
    if (!it->is_array())
        throw ContentError(std::string("\"") + key + "\" must be an array");
    return *it;
}

class AdConfigWriter {
  public:
    explicit AdConfigWriter(const std::vector<std::string>& networks) : networks_(networks) {}

    ordered_json Polymer(const json& doc) {
        if (!doc.is_object())
            throw ContentError("the configuration must be an object");
        ordered_json out;
        out["version"] = Member<std::string>(doc, "version", "");
        out["versionDesc"] = Member<std::string>(doc, "versionDesc", "");
        out["enable"] = Member<bool>(doc, "enable", false);
        out["defultInitAdPlatform"] = Network(Member<std::string>(doc, "defultInitAdPlatform", ""));
        const auto mode = Member<std::string>(doc, "autoAdLoadingMode", "None");
        if (mode != "None" && mode != "LoadDefaultAds" && mode != "LoadAllDefinedPlacements") {
            throw ContentError("unknown autoAdLoadingMode \"" + mode + "\"");
        }
        out["autoAdLoadingMode"] = mode;
        out["oldUserIdentTime"] = Member<int>(doc, "oldUserIdentTime", 0);
        out["refreshFrequencySecond"] = Member<int>(doc, "refreshFrequencySecond", 0);
        out["bannerConfig"] = Kind(Object(doc, "bannerConfig"), false);
        out["interConfig"] = Kind(Object(doc, "interConfig"), true);
        out["rebornConfig"] = Kind(Object(doc, "rebornConfig"), true);
        out["skinConfig"] = Kind(Object(doc, "skinConfig"), false);
        return out;
    }

  private:
    static const json& Object(const json& doc, const char* key) {
        static const json kEmpty = json::object();
        const auto it = doc.find(key);
        if (it == doc.end() || it->is_null())
            return kEmpty;
        if (!it->is_object())
            throw ContentError(std::string("\"") + key + "\" must be an object");
        return *it;
    }

    ordered_json Kind(const json& cfg, bool withFrequency) {
        ordered_json out;
        out["enable"] = Member<bool>(cfg, "enable", false);
        ordered_json flows = ordered_json::array();
        for (const json& flow : ArrayMember(cfg, "flow")) {
            if (!flow.is_object())
                throw ContentError("a flow must be an object");
            const int weight = Member<int>(flow, "weight", 0);
            if (weight < 0)
                throw ContentError("a flow weight must not be negative");
            flows.push_back({{"key", Member<std::string>(flow, "key", "")},
                             {"platform", Network(Member<std::string>(flow, "platform", ""))},
                             {"weight", weight}});
        }
        out["flow"] = std::move(flows);
        if (withFrequency) {
            ordered_json table = ordered_json::array();
            for (const json& row : ArrayMember(cfg, "frequency")) {
                if (!row.is_object())
                    throw ContentError("a frequency row must be an object");
                table.push_back(
                    {{"key", Member<int>(row, "key", 0)}, {"value", Member<int>(row, "value", 0)}});
            }
            out["frequency"] = std::move(table);
        }
        return out;
    }

    std::string Network(std::string name) {
        // The game cannot use a network it does not know; say so while the studio is looking.
        if (!name.empty() && std::find(networks_.begin(), networks_.end(), name) == networks_.end()) {
            ServiceLog::Warning("ad configuration names unknown network \"{}\"", name);
        }
        return name;
    }

    const std::vector<std::string>& networks_;
};

std::string Expand(std::string text, std::string_view filesBaseUrl) {
    static constexpr std::string_view kToken = "{files}";
    for (std::size_t at = text.find(kToken); at != std::string::npos; at = text.find(kToken, at)) {
        text.replace(at, kToken.size(), filesBaseUrl);
        at += filesBaseUrl.size();
    }
    return text;
}

ordered_json Game(const json& game, std::string_view filesBaseUrl) {
    static constexpr const char* kMembers[] = {"appName",   "iconURL",     "title",    "showMore",
                                               "moreText",  "packageName", "link",     "bannerLink",
                                               "interLink", "gifLink",     "videoLink"};
    if (!game.is_object())
        throw ContentError("a game must be an object");
    ordered_json out;
    for (const char* key : kMembers)
        out[key] = Expand(Member<std::string>(game, key, ""), filesBaseUrl);
    return out;
}

}  // namespace

ContentStore::ContentStore(std::string contentDir, std::vector<std::string> adNetworks)
    : contentDir_(std::move(contentDir)), adNetworks_(std::move(adNetworks)) {}

ContentStore::Answer ContentStore::AdConfig(std::string_view package, std::string_view versionCode) const {
    const fs::path root = fs::path(contentDir_) / "adconfig";
    const fs::path candidates[] = {root / std::string(package) / (std::string(versionCode) + ".json"),
                                   root / std::string(package) / "default.json", root / "default.json"};
    for (const fs::path& path : candidates) {
        try {
            const auto doc = ReadJson(path);
            if (!doc)
                continue;
            AdConfigWriter writer(adNetworks_);
            return {Status::Ok, writer.Polymer(*doc).dump()};
        } catch (const std::exception& e) {
            ServiceLog::Error("ad configuration {} is broken: {}", path.string(), e.what());
            return {Status::Broken, {}};
        }
    }
    return {Status::NotFound, {}};
}

ContentStore::Answer ContentStore::GameList(std::string_view package, std::string_view filesBaseUrl) const {
    const fs::path path = fs::path(contentDir_) / "games.json";
    try {
        const auto doc = ReadJson(path);
        if (!doc)
            return {Status::Ok, "[]"};
        if (!doc->is_object())
            throw ContentError("the game list must be an object");
        const json& games = ArrayMember(*doc, "games");

        // Which packages this package promotes: its own entry, else "default", else every game.
        std::optional<std::vector<std::string>> chosen;
        if (const auto promote = doc->find("promote"); promote != doc->end()) {
            if (!promote->is_object())
                throw ContentError("\"promote\" must be an object");
            auto entry = promote->find(std::string(package));
            if (entry == promote->end())
                entry = promote->find("default");
            if (entry != promote->end()) {
                if (!entry->is_array())
                    throw ContentError("a promote entry must be an array of packages");
                chosen = entry->get<std::vector<std::string>>();
            }
        }
        ordered_json out = ordered_json::array();
        const auto add = [&](const json& game) {
            if (Member<std::string>(game, "packageName", "") != package)
                out.push_back(Game(game, filesBaseUrl));
        };
        if (!chosen) {
            for (const json& game : games)
                add(game);
        } else {
            for (const std::string& wanted : *chosen) {
                const auto it = std::find_if(games.begin(), games.end(), [&](const json& game) {
                    return game.is_object() && Member<std::string>(game, "packageName", "") == wanted;
                });
                if (it == games.end()) {
                    ServiceLog::Warning("game list promotes unknown package \"{}\"", wanted);
                    continue;
                }
                add(*it);
            }
        }
        return {Status::Ok, out.dump()};
    } catch (const std::exception& e) {
        ServiceLog::Error("game list {} is broken: {}", path.string(), e.what());
        return {Status::Broken, {}};
    }
}

}  // namespace service
