/*
 * Turns hand-edited JSON into the answers the game reads, and falls back to earlier text while an
 * edit is bad. A request picks a path, Load reads it and runs the caller's check, and the text
 * Load returns is parsed again and rebuilt member by member. The helpers refuse bad content by
 * throwing ContentError; Load catches that and either returns the last accepted text or rethrows,
 * and AdConfig and GameList turn what escapes into Broken. CheckAll goes through the same Load, so
 * texts accepted then are already kept for later requests. One mutex guards both maps of kept
 * texts.
 */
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

// Nothing means there is no regular file at the path, and a failed lookup counts as that too
// because the error code overload does not throw. A file that exists but cannot be opened gives an
// empty text instead, which then fails to parse, so Load treats it as refused and not as removed.
std::optional<std::string> ReadText(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The false argument makes the parser return a discarded value instead of throwing its own
// exception, so the log line carries the short text given here.
json ParseContent(const std::string& text) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded())
        throw ContentError("not valid JSON");
    return doc;
}

// An absent or null member takes the fallback, while one of the wrong type throws. The type is
// tested before get because the library converts between numbers: 5.5 read as an int would quietly
// become 5, and here it is refused.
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

// The result refers into obj, or to a shared empty array when the member is absent or null, so obj
// must outlive it.
const json& ArrayMember(const json& obj, const char* key) {
    static const json kEmpty = json::array();
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        return kEmpty;
    if (!it->is_array())
        throw ContentError(std::string("\"") + key + "\" must be an array");
    return *it;
}

// Checks a parsed configuration and builds its wire form in one pass. It keeps a reference to the
// network list, so the list must outlive the writer; callers pass the store's own member.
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
        out["defultInitAdPlatform"] =
            Network(Member<std::string>(doc, "defultInitAdPlatform", ""), "\"defultInitAdPlatform\"");
        const auto mode = Member<std::string>(doc, "autoAdLoadingMode", "None");
        // An absent or null mode has already become "None" here, but an empty string in the file
        // is refused like any other unknown name.
        if (mode != "None" && mode != "LoadDefaultAds" && mode != "LoadAllDefinedPlacements") {
            throw ContentError("unknown autoAdLoadingMode \"" + mode + "\"");
        }
        out["autoAdLoadingMode"] = mode;
        out["oldUserIdentTime"] = Member<int>(doc, "oldUserIdentTime", 0);
        out["refreshFrequencySecond"] = Member<int>(doc, "refreshFrequencySecond", 0);
        out["bannerConfig"] = Kind(Object(doc, "bannerConfig"), "bannerConfig", false);
        out["interConfig"] = Kind(Object(doc, "interConfig"), "interConfig", true);
        out["rebornConfig"] = Kind(Object(doc, "rebornConfig"), "rebornConfig", true);
        out["skinConfig"] = Kind(Object(doc, "skinConfig"), "skinConfig", false);
        // This runs on the finished output, so one walk covers each string that will be sent, and
        // white space in members the writer does not copy is no reason to refuse the file.
        RefuseWhiteSpace(out, "");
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

    // The game deletes every space, tab, carriage return and line feed from the whole text before
    // reading it, so a value holding one would reach it changed ("k 1" becomes "k1").
    static void RefuseWhiteSpace(const ordered_json& value, const std::string& where) {
        // Walks the value recursively and builds the path for the error message on the way down,
        // such as "interConfig.flow[0].key". The top call passes an empty path, hence the test
        // before adding a dot. Member names are not tested, as they are literals in this class;
        // numbers and booleans fall through.
        if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            if (text.find_first_of(" \t\r\n") != std::string::npos) {
                throw ContentError(where + " holds white space (\"" + text +
                                   "\"), which the game strips from the configuration");
            }
        } else if (value.is_object()) {
            for (const auto& [key, member] : value.items()) {
                std::string inner = where;
                if (!inner.empty())
                    inner += '.';
                inner += key;
                RefuseWhiteSpace(member, inner);
            }
        } else if (value.is_array()) {
            for (std::size_t i = 0; i < value.size(); ++i)
                RefuseWhiteSpace(value[i], where + "[" + std::to_string(i) + "]");
        }
    }

    // Builds one ad section. A missing section arrives as an empty object and comes out disabled
    // with an empty flow list, which is accepted. When withFrequency is false, a frequency table
    // in the file is left out of the answer without an error.
    ordered_json Kind(const json& cfg, const std::string& name, bool withFrequency) {
        ordered_json out;
        out["enable"] = Member<bool>(cfg, "enable", false);
        ordered_json flows = ordered_json::array();
        for (const json& flow : ArrayMember(cfg, "flow")) {
            if (!flow.is_object())
                throw ContentError("a flow must be an object");
            const int weight = Member<int>(flow, "weight", 0);
            if (weight < 0)
                throw ContentError("a flow weight must not be negative");
            // Each earlier flow has been appended by now, so the size is the index of the current
            // one: the third flow of interConfig is reported as "interConfig.flow[2]".
            const std::string where = name + ".flow[" + std::to_string(flows.size()) + "]";
            const auto key = Member<std::string>(flow, "key", "");
            if (key.empty())
                throw ContentError(where + " has no placement key");
            // Each inner pair starts with a string, which makes the library build an object here
            // and not an array of arrays.
            flows.push_back({{"key", key},
                             {"platform", Network(Member<std::string>(flow, "platform", ""), where.c_str())},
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

    // The game cannot parse a network name it does not know (an empty one included): the whole
    // configuration would fail there, so it fails here, where the studio sees why.
    std::string Network(std::string name, const char* where) {
        if (name.empty())
            throw ContentError(std::string(where) + " names no network");
        if (std::find(networks_.begin(), networks_.end(), name) == networks_.end())
            throw ContentError(std::string(where) + " names unknown network \"" + name + "\"");
        return name;
    }

    const std::vector<std::string>& networks_;
};

std::string Expand(std::string text, std::string_view filesBaseUrl) {
    static constexpr std::string_view kToken = "{files}";
    for (std::size_t at = text.find(kToken); at != std::string::npos; at = text.find(kToken, at)) {
        text.replace(at, kToken.size(), filesBaseUrl);
        // The search resumes after the inserted text. Without this step a base that itself held
        // the token would be expanded forever. With the base "/f", "{files}/a.png" becomes
        // "/f/a.png" and the next search starts at 2.
        at += filesBaseUrl.size();
    }
    return text;
}

// Copies the listed members in this order, an absent one as an empty string, and drops whatever
// else the entry holds. CheckGameList calls it just for its exceptions and discards the result.
ordered_json Game(const json& game, std::string_view filesBaseUrl) {
    static constexpr const char* kMembers[] = {"appName",   "iconURL",     "title",    "showMore",
                                               "moreText",  "packageName", "link",     "bannerLink",
                                               "interLink", "gifLink",     "videoLink"};
    if (!game.is_object())
        throw ContentError("a game must be an object");
    ordered_json out;
    for (const char* key : kMembers)
        out[key] = Expand(Member<std::string>(game, key, ""), filesBaseUrl);
    // The game tells its own entry and the promoted ones apart by the package.
    if (out["packageName"].get_ref<const std::string&>().empty())
        throw ContentError("a game has no packageName");
    return out;
}

// The packages `package` promotes: its own entry, else "default", else nothing (every game).
std::optional<std::vector<std::string>> Promoted(const json& doc, std::string_view package) {
    const auto promote = doc.find("promote");
    // Only an absent "promote" means no choice. A null one is present and not an object, so it is
    // refused, unlike a null "games", which counts as empty.
    if (promote == doc.end())
        return std::nullopt;
    if (!promote->is_object())
        throw ContentError("\"promote\" must be an object");
    auto entry = promote->find(std::string(package));
    if (entry == promote->end())
        entry = promote->find("default");
    if (entry == promote->end())
        return std::nullopt;
    // An empty array passes this test and gives an empty list, so that package promotes no games;
    // the missing value returned above means the opposite, every game.
    if (!entry->is_array() ||
        !std::all_of(entry->begin(), entry->end(), [](const json& p) { return p.is_string(); }))
        throw ContentError("a promote entry must be an array of packages");
    return entry->get<std::vector<std::string>>();
}

// The whole list is checked once, whichever package asks, so one game's entry cannot break another's.
void CheckGameList(const json& doc) {
    if (!doc.is_object())
        throw ContentError("the game list must be an object");
    for (const json& game : ArrayMember(doc, "games"))
        Game(game, "");
    if (const auto promote = doc.find("promote"); promote != doc.end()) {
        if (!promote->is_object())
            throw ContentError("\"promote\" must be an object");
        // Each name comes from the object itself, so Promoted finds that very entry and does not
        // fall back to "default".
        for (const auto& [package, entry] : promote->items())
            Promoted(doc, package);
    }
}

}  // namespace

ContentStore::ContentStore(std::string contentDir, std::vector<std::string> adNetworks)
    : contentDir_(std::move(contentDir)), adNetworks_(std::move(adNetworks)) {}

// The check refuses a text by throwing. It runs with the mutex held, so it must not call Load or
// take the lock itself. Suppose text A was accepted and the file is then edited to a bad B: the
// first read logs and returns A, later reads of B return A silently, and an accepted text clears
// the record, so B would be reported again if it came back.
std::optional<std::string> ContentStore::Load(const std::string& path, const char* what,
                                              const std::function<void(const std::string&)>& check) const {
    std::optional<std::string> text = ReadText(path);
    std::lock_guard lock(mutex_);
    // With the kept text dropped as well, a file that is deleted and later returns in a bad form
    // has nothing to fall back on.
    if (!text) {
        // A removed file is the studio's choice: nothing is served from it any more.
        lastGood_.erase(path);
        lastRefused_.erase(path);
        return std::nullopt;
    }
    try {
        check(*text);
        lastGood_[path] = *text;
        lastRefused_.erase(path);
        return text;
    } catch (const std::exception& e) {
        const auto good = lastGood_.find(path);
        // One line per edit, not per request: the same refused text is not reported again.
        const auto refused = lastRefused_.find(path);
        if (refused == lastRefused_.end() || refused->second != *text) {
            lastRefused_[path] = *text;
            ServiceLog::Error("{} {} is refused: {}; {}", what, path, e.what(),
                              good != lastGood_.end() ? "the last good one is served" : "none is served");
        }
        if (good != lastGood_.end())
            return good->second;
        // Rethrowing keeps a refused file distinct from a missing one: AdConfig moves on to the
        // next candidate when a file is missing but stops when one is refused.
        throw;
    }
}

void ContentStore::CheckAll() const {
    const fs::path root = fs::path(contentDir_) / "adconfig";
    std::error_code ec;
    // A missing directory sets ec at once and the loop body does not run; an error while advancing
    // ends the walk. Neither throws.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".json")
            continue;
        try {
            Load(it->path().string(), "ad configuration",
                 [this](const std::string& t) { AdConfigWriter(adNetworks_).Polymer(ParseContent(t)); });
        } catch (const std::exception&) {  // already reported
        }
    }
    try {
        Load((fs::path(contentDir_) / "games.json").string(), "game list",
             [](const std::string& t) { CheckGameList(ParseContent(t)); });
    } catch (const std::exception&) {  // already reported
    }
}

// For package p and version 12 the order is p/12.json, p/default.json, then the shared
// default.json. The first file that exists decides, even when it is broken, so a bad specific file
// is not hidden by a more general one.
ContentStore::Answer ContentStore::AdConfig(std::string_view package, std::string_view versionCode) const {
    const fs::path root = fs::path(contentDir_) / "adconfig";
    const fs::path candidates[] = {root / std::string(package) / (std::string(versionCode) + ".json"),
                                   root / std::string(package) / "default.json", root / "default.json"};
    const auto polymer = [this](const std::string& text) {
        AdConfigWriter writer(adNetworks_);
        return writer.Polymer(ParseContent(text)).dump();
    };
    for (const fs::path& path : candidates) {
        try {
            const auto text =
                Load(path.string(), "ad configuration", [&](const std::string& t) { polymer(t); });
            if (!text)
                continue;
            // The configuration is built again here because the text returned may be the last good
            // one and not the text just checked.
            return {Status::Ok, polymer(*text)};
        } catch (const std::exception&) {
            return {Status::Broken, {}};
        }
    }
    return {Status::NotFound, {}};
}

ContentStore::Answer ContentStore::GameList(std::string_view package, std::string_view filesBaseUrl) const {
    const fs::path path = fs::path(contentDir_) / "games.json";
    try {
        const auto text =
            Load(path.string(), "game list", [](const std::string& t) { CheckGameList(ParseContent(t)); });
        // No game list is a valid state and answers with an empty list, whereas a missing ad
        // configuration is NotFound.
        if (!text)
            return {Status::Ok, "[]"};
        const json doc = ParseContent(*text);
        const json& games = ArrayMember(doc, "games");
        const std::optional<std::vector<std::string>> chosen = Promoted(doc, package);
        ordered_json out = ordered_json::array();
        const auto add = [&](const json& game) {
            // The asking package is dropped here, on both paths below, so a shared "default" list
            // may name it.
            if (Member<std::string>(game, "packageName", "") != package)
                out.push_back(Game(game, filesBaseUrl));
        };
        if (!chosen) {
            for (const json& game : games)
                add(game);
        } else {
            // The answer follows the order of the promote list, not that of the games. With games
            // A, B, C and the list C, A, B for package A, the result is C, B.
            for (const std::string& wanted : *chosen) {
                const auto it = std::find_if(games.begin(), games.end(), [&](const json& game) {
                    return Member<std::string>(game, "packageName", "") == wanted;
                });
                if (it == games.end()) {
                    ServiceLog::Warning("game list promotes unknown package \"{}\"", wanted);
                    continue;
                }
                add(*it);
            }
        }
        return {Status::Ok, out.dump()};
    } catch (const std::exception&) {
        return {Status::Broken, {}};
    }
}

}  // namespace service
