/*
 * Fills a Config from a JSON settings file and checks its values. LoadFile hands each known key to
 * Take, which leaves a field alone when its key is absent, so whatever the Config held before
 * serves as the default. Loading checks types only and Validate checks ranges: a port of 70000
 * loads but is then refused. Validate is a separate call, so it can run once all sources have been
 * merged.
 */
#include "service/Config.h"

#include <arpa/inet.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace service {
namespace {

using nlohmann::json;

// False only when the key is present with a value that cannot be converted. An explicit null
// counts as that, not as absent. get throws before the assignment, so out keeps its old value
// then.
template <typename T>
bool Take(const json& doc, const char* key, T& out, std::string& error) {
    const auto it = doc.find(key);
    if (it == doc.end())
        return true;
    try {
        out = it->get<T>();
        return true;
    } catch (const json::exception&) {
        error = std::string("setting \"") + key + "\" has the wrong type";
        return false;
    }
}

bool IsCountryCode(const std::string& code) {
    return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

bool IsIpAddress(const std::string& text) {
    unsigned char buffer[16];
    return inet_pton(AF_INET, text.c_str(), buffer) == 1 || inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

}  // namespace

bool Config::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read settings file " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad JSON gives a discarded value. The object test matters as
    // well: find on an array would match no key, and the file would pass as one that sets nothing.
    const json doc = json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "settings file " + path + " is not a JSON object";
        return false;
    }
    std::size_t maxBody = maxBodyBytes;
    // The chain stops at the first bad value, so error describes that one. Fields taken before it
    // are already changed, so after a false return the Config can be a mix of old and new values.
    const bool ok =
        Take(doc, "bind", bindAddress, error) && Take(doc, "port", port, error) &&
        Take(doc, "db", dbPath, error) && Take(doc, "dbConnections", dbConnections, error) &&
        Take(doc, "trustedProxies", trustedProxies, error) && Take(doc, "files", filesDir, error) &&
        Take(doc, "content", contentDir, error) && Take(doc, "publicUrl", publicBaseUrl, error) &&
        Take(doc, "country", country, error) && Take(doc, "region", region, error) &&
        Take(doc, "regionName", regionName, error) && Take(doc, "city", city, error) &&
        Take(doc, "ratePerSecond", ratePerSecond, error) && Take(doc, "rateBurst", rateBurst, error) &&
        Take(doc, "fileRatePerSecond", fileRatePerSecond, error) &&
        Take(doc, "fileRateBurst", fileRateBurst, error) &&
        Take(doc, "headerTimeoutSeconds", headerTimeoutSeconds, error) &&
        Take(doc, "bodyTimeoutSeconds", bodyTimeoutSeconds, error) &&
        Take(doc, "maxConnectionsPerClient", maxConnectionsPerClient, error) &&
        Take(doc, "workerThreads", workerThreads, error) && Take(doc, "maxBodyBytes", maxBody, error) &&
        Take(doc, "leaderboardLength", leaderboardLength, error) &&
        Take(doc, "rankingLeaderboardId", rankingLeaderboardId, error) &&
        Take(doc, "scorePerLevel", scorePerLevel, error) && Take(doc, "maxLevel", maxLevel, error) &&
        Take(doc, "adNetworks", adNetworks, error);
    maxBodyBytes = maxBody;
    if (!ok)
        error = path + ": " + error;
    return ok;
}

bool Config::Validate(std::string& error) const {
    if (port < 0 || port > 65535) {
        error = "port must be 0..65535";
    } else if (bindAddress.empty()) {
        error = "bind address is empty";
    } else if (dbPath.empty()) {
        error = "no database file given";
    } else if (dbConnections < 1 || dbConnections > 256) {
        error = "dbConnections must be 1..256";
    } else if (const auto bad = std::find_if(trustedProxies.begin(), trustedProxies.end(),
                                             [](const std::string& a) { return !IsIpAddress(a); });
               bad != trustedProxies.end()) {
        // bad stays in scope in the later branches too, but points at an entry only in this one.
        error = "trustedProxies holds \"" + *bad + "\", which is not an IP address";
    } else if (!IsCountryCode(country)) {
        error = "country must be a two-letter upper-case code";
    } else if (ratePerSecond < 0 || rateBurst < 0 || fileRatePerSecond < 0 || fileRateBurst < 0) {
        error = "rate limits must not be negative";
    } else if (!(headerTimeoutSeconds > 0 && headerTimeoutSeconds <= 600) ||
               !(bodyTimeoutSeconds > 0 && bodyTimeoutSeconds <= 600)) {
        // The test negates the good range so that NaN, for which both comparisons are false, is
        // refused too.
        error = "headerTimeoutSeconds and bodyTimeoutSeconds must be over 0 and at most 600";
    } else if (maxConnectionsPerClient < 0) {
        error = "maxConnectionsPerClient must not be negative";
    } else if (workerThreads < 1 || workerThreads > 1024) {
        error = "workerThreads must be 1..1024";
    } else if (maxBodyBytes < 256 || maxBodyBytes > 16 * 1024 * 1024) {
        error = "maxBodyBytes must be 256..16777216";
    } else if (leaderboardLength < 1 || leaderboardLength > 1000) {
        error = "leaderboardLength must be 1..1000";
    } else if (scorePerLevel < 1 || maxLevel < 1) {
        error = "scorePerLevel and maxLevel must be positive";
    } else if (rankingLeaderboardId.empty()) {
        error = "rankingLeaderboardId is empty";
    } else {
        return true;
    }
    return false;
}

}  // namespace service
