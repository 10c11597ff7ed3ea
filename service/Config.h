#pragma once
// Config: everything the web service is started with. Defaults suit the game embedding the service
// on loopback; a studio's standalone service reads a JSON settings file and its command line on top.

#include <cstddef>
#include <string>
#include <vector>

namespace service {

struct Config {
    std::string bindAddress = "127.0.0.1";
    int port = 0;  // 0 = an ephemeral port, chosen at Start()
    // A SQLite file (created when missing), or a postgresql:// URL naming a database that several
    // services may share.
    std::string dbPath;
    int dbConnections = 8;   // PostgreSQL connections per service (SQLite: pooled readers)
    std::string filesDir;    // served under /files/ (properties text, icons, GIF banners)
    std::string contentDir;  // ad configurations and the game list
    // e.g. "https://ads.example.com"; empty = the listening address (never a request's Host header,
    // which the client chooses)
    std::string publicBaseUrl;

    // The geolocation answer at /json.
    std::string country = "US";
    std::string region;
    std::string regionName;
    std::string city;

    // Posts per client (ClientKey): a token bucket; rateBurst 0 turns the limit off.
    double ratePerSecond = 1.0;
    int rateBurst = 5;
    // File GETs per client: their own bucket, roomy enough for a game fetching every icon and banner.
    double fileRatePerSecond = 10.0;
    int fileRateBurst = 40;

    // Slow clients: a request's headers must arrive within headerTimeoutSeconds of its first byte
    // and its body within bodyTimeoutSeconds after that; one client (an IPv4 address or an IPv6 /64)
    // may hold at most maxConnectionsPerClient connections (0 = no cap) of the workerThreads.
    // Addresses of the load balancers or proxies in front of the service. A connection from one of
    // them is taken to be from the client its X-Forwarded-For names (the nearest address it does not
    // list itself), for rate limits and the geolocation answer, and is exempt from the per-client
    // connection cap. The header of any other peer is ignored: clients choose it.
    std::vector<std::string> trustedProxies;

    double headerTimeoutSeconds = 5.0;
    double bodyTimeoutSeconds = 10.0;
    int maxConnectionsPerClient = 16;
    int workerThreads = 48;

    std::size_t maxBodyBytes = 64 * 1024;
    // Requests one connection may carry; 1 closes every connection after its answer.
    int keepAliveMaxCount = 5;
    int leaderboardLength = 50;
    std::string rankingLeaderboardId = "leaderboard_ffa_game_mode_high_score";
    int scorePerLevel = 500;
    int maxLevel = 1000;

    // Network names the game's ad layer knows; an ad configuration naming another is refused.
    std::vector<std::string> adNetworks = {"Aurora",  "Beacon", "Cinder", "Drift", "Echo", "Flare",
                                           "Glimmer", "Halo",   "Ion",    "Jade",  "Kite"};

    /// Applies the members present in a JSON settings file over this config. False with an error
    /// text when the file cannot be read, is not a JSON object or holds a value of the wrong kind.
    bool LoadFile(const std::string& path, std::string& error);
    /// True when bindAddress is a wildcard (every interface), which names no address a client can use.
    bool BindsEveryInterface() const {
        return bindAddress == "0.0.0.0" || bindAddress == "::" || bindAddress == "[::]";
    }
    /// Checks ranges and shapes; false with an error text naming the first bad value.
    bool Validate(std::string& error) const;
};

}  // namespace service
