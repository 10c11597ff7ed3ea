/*
 * Answers the service's HTTP routes. Register ties each path to a member function; POST handlers
 * pull their body through ReadForm and check fields with Require, while GET handlers that take
 * parameters check them with RequireParam. These helpers set the error answer themselves, so a
 * handler that gets an empty result only has to return. What passes goes to the store, the content
 * store or the file host, and the result is sent as JSON, HTML or file bytes. FilesBaseUrl needs
 * the bound port, so SetBoundPort must run before requests arrive.
 */
#include "service/RequestHandlers.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>

#include "service/ServiceLog.h"
#include "service/TextRules.h"

namespace service {
namespace {

using nlohmann::ordered_json;
using std::placeholders::_1;
using std::placeholders::_2;
using std::placeholders::_3;

constexpr const char* kJson = "application/json";
constexpr std::int64_t kMaxScore = 9007199254740991;  // 2^53 - 1: still exact in every JSON reader
// ScoreBoard's error text spells this bound out as 1..100, so the two have to change together.
constexpr int kMaxBoardRows = 100;

// Reads the wall clock, so values stay comparable across restarts but can step backwards when the
// system time is adjusted.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Keys go out in the order they were written, since ordered_json keeps it. dump() throws on a
// string that is not valid UTF-8.
void SendJson(httplib::Response& res, const ordered_json& body) {
    res.set_content(body.dump(), kJson);
}

// A field that must be present and pass `check`; on failure the error answer is set.
std::optional<std::string_view> Require(const FormFields& form, std::string_view name,
                                        bool (*check)(std::string_view), httplib::Response& res) {
    const auto value = form.Get(name);
    if (!value) {
        RequestHandlers::Fail(res, 400, fmt::format("missing field {}", name));
        return std::nullopt;
    }
    if (!check(*value)) {
        RequestHandlers::Fail(res, 400, fmt::format("field {} is not acceptable", name));
        return std::nullopt;
    }
    // The result is a view that owns no text, unlike the string RequireParam returns; handlers
    // keep the form in a local until they have answered.
    return value;
}

// A query parameter given exactly once and passing `check`.
std::optional<std::string> RequireParam(const httplib::Request& req, const char* name,
                                        bool (*check)(std::string_view), httplib::Response& res) {
    // Refuses both a missing and a repeated parameter. get_param_value alone would give an empty
    // string for the first and silently pick one value for the second.
    if (req.get_param_value_count(name) != 1) {
        RequestHandlers::Fail(res, 400, fmt::format("parameter {} must be given once", name));
        return std::nullopt;
    }
    std::string value = req.get_param_value(name);
    if (!check(value)) {
        RequestHandlers::Fail(res, 400, fmt::format("parameter {} is not acceptable", name));
        return std::nullopt;
    }
    return value;
}

bool IsShortText(std::string_view text) {
    return TextRules::IsPlainText(text, TextRules::kMaxShortFieldBytes);
}

// An address as the host part of a URL.
std::string UrlHost(std::string_view address) {
    if (address.find(':') != std::string_view::npos && address.front() != '[')
        return fmt::format("[{}]", address);
    return std::string(address);
}

}  // namespace

// Keeps references to the configuration and the store, so both must outlive this object.
RequestHandlers::RequestHandlers(const Config& config, Store& store)
    : config_(config),
      store_(store),
      clients_(config.trustedProxies),
      content_(config.contentDir, config.adNetworks),
      files_(config.filesDir) {
    if (!config.contentDir.empty())
        content_.CheckAll();
}

// The bound callbacks hold a bare this, so the server must stop serving before this object is
// destroyed.
void RequestHandlers::Register(httplib::Server& server) {
    // Three placeholders select httplib's overload with a content reader, which leaves the body
    // unread until the handler asks for it. ReadForm depends on that to apply its own limit.
    server.Post("/API/app/leaderboard", std::bind(&RequestHandlers::Leaderboard, this, _1, _2, _3));
    server.Post("/API/adAppList", std::bind(&RequestHandlers::AdAppList, this, _1, _2, _3));
    server.Post("/API/games/score", std::bind(&RequestHandlers::Score, this, _1, _2, _3));
    server.Post("/API/games/achievement", std::bind(&RequestHandlers::Achievement, this, _1, _2, _3));
    server.Get("/API/adConfig", std::bind(&RequestHandlers::AdConfig, this, _1, _2));
    server.Get("/API/games/leaderboard", std::bind(&RequestHandlers::ScoreBoard, this, _1, _2));
    server.Get("/API/games/achievements", std::bind(&RequestHandlers::AchievementList, this, _1, _2));
    server.Get("/json", std::bind(&RequestHandlers::GeoLocation, this, _1, _2));
    server.Get("/", std::bind(&RequestHandlers::ProbePage, this, _1, _2));
    // The group captures the rest of the path, slashes included, and StaticFile reads it as
    // matches[1]. The /files prefix is also written out in FilesBaseUrl and in the rate limit
    // check in Service.
    server.Get(R"(/files/(.+))", std::bind(&RequestHandlers::StaticFile, this, _1, _2));
}

std::string RequestHandlers::ClientOf(const httplib::Request& req) const {
    // Any client can send X-Forwarded-For, so the header counts only when the direct peer is a
    // trusted proxy. Service keys its rate limits on this result.
    if (!clients_.Trusted(req.remote_addr))
        return req.remote_addr;
    std::string forwarded;
    const std::size_t count = req.get_header_value_count("X-Forwarded-For");
    for (std::size_t i = 0; i < count; ++i) {
        // Repeated headers are joined in order into one list, as HTTP treats them: "a" and "b, c"
        // become "a,b, c".
        if (!forwarded.empty())
            forwarded += ',';
        forwarded += req.get_header_value("X-Forwarded-For", i);
    }
    return clients_.Of(req.remote_addr, forwarded);
}

void RequestHandlers::Fail(httplib::Response& res, int status, std::string_view message) {
    res.status = status;
    // An error may be sent while part of the body is still unread. On a connection kept alive,
    // those bytes would be taken for the start of the next request.
    res.set_header("Connection", "close");
    SendJson(res, ordered_json{{"error", message}});
}

std::optional<FormFields> RequestHandlers::ReadForm(const httplib::Request& req, httplib::Response& res,
                                                    const httplib::ContentReader& reader) const {
    // Checked first, so a body of the wrong type is refused without reading any of it.
    if (!FormFields::IsFormMediaType(req.get_header_value("Content-Type"))) {
        Fail(res, 415, "the body must be an application/x-www-form-urlencoded form");
        return std::nullopt;
    }
    // Reading through our own receiver bounds chunked and compressed bodies too, not only those
    // that announce a Content-Length.
    std::string body;
    // Tells our own stop apart from a failed transfer, since the reader reports both as false.
    bool tooLarge = false;
    const bool complete = reader([&](const char* data, std::size_t length) {
        // Tested before appending, so body never grows past the limit. With a limit of 1000 and
        // 900 bytes held, a chunk of 100 still fits and one of 101 ends the read.
        if (body.size() + length > config_.maxBodyBytes) {
            tooLarge = true;
            return false;
        }
        body.append(data, length);
        return true;
    });
    // httplib sets 413 itself when the announced length exceeds its own cap. This test has to come
    // before the one on complete, which is false in these cases too and would turn them into a
    // 400.
    if (tooLarge || res.status == 413) {
        Fail(res, 413, "the body is too large");
        return std::nullopt;
    }
    if (!complete) {
        Fail(res, 400, "the body could not be read");
        return std::nullopt;
    }
    auto form = FormFields::Parse(body);
    if (!form)
        Fail(res, 400, "the form is malformed");
    return form;
}

// Levels start at 1 and rise by one for every full scorePerLevel points, up to maxLevel. With 1000
// points per level, a best of 999 gives 1 and 2500 gives 1 + 2 = 3. The minimum is taken in 64
// bits, so a huge score is capped before the cast to int. scorePerLevel must not be zero.
int RequestHandlers::LevelFor(std::optional<std::int64_t> best) const {
    if (!best)
        return 1;
    return static_cast<int>(std::min<std::int64_t>(config_.maxLevel, 1 + *best / config_.scorePerLevel));
}

std::string RequestHandlers::FilesBaseUrl(const httplib::Request& req) const {
    if (!config_.publicBaseUrl.empty()) {
        std::string_view base = config_.publicBaseUrl;
        // Drops every trailing slash, so the appended path does not start with a double one.
        while (!base.empty() && base.back() == '/')
            base.remove_suffix(1);
        return std::string(base) + "/files";
    }
    // The Host header is the client's to choose, so it never names the service: a wildcard bind
    // answers the address this connection reached, a specific one itself.
    const std::string_view host =
        config_.BindsEveryInterface() && !req.local_addr.empty() ? req.local_addr : config_.bindAddress;
    // Uses the port really bound, because a configured port of 0 means any free one.
    return fmt::format("http://{}:{}/files", UrlHost(host), boundPort_);
}

void RequestHandlers::Leaderboard(const httplib::Request& req, httplib::Response& res,
                                  const httplib::ContentReader& reader) {
    const auto form = ReadForm(req, res, reader);
    if (!form)
        return;
    // Fields are checked one after another, so a form with several bad fields is told only about
    // the first.
    const auto userId = Require(*form, "UserId", TextRules::IsPlayerId, res);
    if (!userId)
        return;
    // "Level" carries the client's last known position; only its shape is checked.
    const auto level = Require(
        *form, "Level",
        [](std::string_view v) { return TextRules::ParseInteger(v, INT32_MIN, INT32_MAX).has_value(); }, res);
    if (!level)
        return;
    const auto name = Require(*form, "Name", TextRules::IsDisplayName, res);
    if (!name)
        return;
    const auto package = Require(*form, "AppPackage", TextRules::IsPackage, res);
    if (!package)
        return;

    // One store call brings back both the top rows and the caller's own position.
    const auto rows = store_.Visit(*package, *userId, *name, config_.rankingLeaderboardId,
                                   config_.leaderboardLength, NowMs());
    if (!rows)
        return Fail(res, 500, "storage error");
    // Created as an array explicitly, because a default JSON value with no rows added would be
    // sent as null instead of [].
    ordered_json list = ordered_json::array();
    for (const RankedPlayer& row : rows->top) {
        list.push_back({{"userId", row.playerId},
                        {"rank", row.position},
                        {"name", row.name},
                        {"level", LevelFor(row.best)}});
    }
    // userCurRank comes from the store rather than from a search of the list, so it does not
    // depend on the caller being among the listed rows.
    SendJson(res, ordered_json{{"userCurRank", rows->ownPosition}, {"list", std::move(list)}});
}

void RequestHandlers::AdAppList(const httplib::Request& req, httplib::Response& res,
                                const httplib::ContentReader& reader) {
    const auto form = ReadForm(req, res, reader);
    if (!form)
        return;
    const auto package = Require(*form, "package", TextRules::IsPackage, res);
    if (!package || !Require(*form, "version_code", TextRules::IsVersionCode, res))
        return;
    // type may be absent, but one that is sent must pass. Neither it nor version_code influences
    // the list that is returned.
    if (const auto type = form->Get("type"); type && !IsShortText(*type)) {
        return Fail(res, 400, "field type is not acceptable");
    }
    // Without a configured public URL the base can differ from one connection to the next, so it
    // is worked out for each request.
    const auto answer = content_.GameList(*package, FilesBaseUrl(req));
    if (answer.status != ContentStore::Status::Ok)
        return Fail(res, 500, "the game list is broken");
    // The body is JSON text already; SendJson would encode it again as one quoted string.
    res.set_content(answer.body, kJson);
}

void RequestHandlers::Score(const httplib::Request& req, httplib::Response& res,
                            const httplib::ContentReader& reader) {
    const auto form = ReadForm(req, res, reader);
    if (!form)
        return;
    const auto package = Require(*form, "appPackage", TextRules::IsPackage, res);
    if (!package)
        return;
    const auto playerId = Require(*form, "playerId", TextRules::IsPlayerId, res);
    if (!playerId)
        return;
    const auto board = Require(*form, "leaderboardId", TextRules::IsItemId, res);
    if (!board)
        return;
    const auto scoreText = Require(
        *form, "score",
        [](std::string_view v) { return TextRules::ParseInteger(v, 0, kMaxScore).has_value(); }, res);
    if (!scoreText)
        return;
    const auto name = form->Get("name");
    // A name that is sent must be acceptable even when the store already has one for this player.
    if (name && !TextRules::IsDisplayName(*name))
        return Fail(res, 400, "field name is not acceptable");
    if (!name) {
        // Without a name the report keeps the one the player chose; a player the service knows no
        // name for would become a blank row on everyone's leaderboard instead.
        const auto known = store_.FindPlayer(*playerId);
        // Being on record is not enough: the stored name has to pass the same rule as a sent one.
        if (!known || !TextRules::IsDisplayName(known->name))
            return Fail(res, 400, "missing field name");
    }

    // Dereferenced without a test because the same text passed the same bounds in Require above.
    // Both calls must keep equal bounds.
    const auto score = *TextRules::ParseInteger(*scoreText, 0, kMaxScore);
    // name is passed on as an optional and stays empty when none was sent; the stored name found
    // above is not copied into it.
    const auto outcome = store_.ReportScore(*package, *playerId, name, *board, score, NowMs());
    if (!outcome)
        return Fail(res, 500, "storage error");
    SendJson(res, ordered_json{{"playerId", *playerId},
                               {"leaderboardId", *board},
                               {"best", outcome->best},
                               {"improved", outcome->improved}});
}

void RequestHandlers::Achievement(const httplib::Request& req, httplib::Response& res,
                                  const httplib::ContentReader& reader) {
    const auto form = ReadForm(req, res, reader);
    if (!form)
        return;
    const auto package = Require(*form, "appPackage", TextRules::IsPackage, res);
    if (!package)
        return;
    const auto playerId = Require(*form, "playerId", TextRules::IsPlayerId, res);
    if (!playerId)
        return;
    const auto achievementId = Require(*form, "achievementId", TextRules::IsItemId, res);
    if (!achievementId)
        return;
    // The result has two layers: no value means the store failed, while false means the call
    // worked but unlocked nothing new. A repeated report therefore still succeeds, with
    // newlyUnlocked false.
    const auto newly = store_.UnlockAchievement(*package, *playerId, *achievementId, NowMs());
    if (!newly)
        return Fail(res, 500, "storage error");
    SendJson(res, ordered_json{{"playerId", *playerId},
                               {"achievementId", *achievementId},
                               {"unlocked", true},
                               {"newlyUnlocked", *newly}});
}

void RequestHandlers::AdConfig(const httplib::Request& req, httplib::Response& res) {
    const auto package = RequireParam(req, "appPackage", TextRules::IsPackage, res);
    if (!package)
        return;
    const auto version = RequireParam(req, "versionCode", TextRules::IsVersionCode, res);
    if (!version)
        return;
    const auto answer = content_.AdConfig(*package, *version);
    // A missing configuration and a broken one get different answers, 404 and 500, so the client
    // can tell them apart.
    if (answer.status == ContentStore::Status::NotFound)
        return Fail(res, 404, "no ad configuration");
    if (answer.status == ContentStore::Status::Broken)
        return Fail(res, 500, "the ad configuration is broken");
    res.set_content(answer.body, kJson);
}

void RequestHandlers::ScoreBoard(const httplib::Request& req, httplib::Response& res) {
    const auto package = RequireParam(req, "appPackage", TextRules::IsPackage, res);
    if (!package)
        return;
    const auto board = RequireParam(req, "leaderboardId", TextRules::IsItemId, res);
    if (!board)
        return;
    // Stays empty when no player was asked for, and the store and the loop below both receive it
    // that way.
    std::string playerId;
    if (req.has_param("playerId")) {
        const auto given = RequireParam(req, "playerId", TextRules::IsPlayerId, res);
        if (!given)
            return;
        playerId = *given;
    }
    int limit = 10;
    if (req.has_param("limit")) {
        const auto text = req.get_param_value("limit");
        const auto parsed = TextRules::ParseInteger(text, 1, kMaxBoardRows);
        // The count is tested too, because get_param_value reads just one value: limit=5&limit=50
        // would otherwise pass as 5.
        if (!parsed || req.get_param_value_count("limit") != 1)
            return Fail(res, 400, "limit must be 1..100");
        limit = static_cast<int>(*parsed);
    }
    const auto rows = store_.TopScores(*package, *board, limit, playerId);
    if (!rows)
        return Fail(res, 500, "storage error");
    ordered_json entries = ordered_json::array();
    // Sent as null when no player was asked for or none of the rows is theirs.
    ordered_json own = nullptr;
    for (const RankedPlayer& row : *rows) {
        ordered_json entry{{"rank", row.position},
                           {"playerId", row.playerId},
                           {"name", row.name},
                           {"score", row.best.value_or(0)}};
        // Copied before the entry is moved into the list below; the other way round, own would get
        // an emptied value.
        if (!playerId.empty() && row.playerId == playerId)
            own = entry;
        // Rows past the limit are kept out of entries but can still fill player. With a limit of
        // 10, an asked player at rank 42 appears only there, and one at rank 3 appears in both.
        if (row.position <= limit)
            entries.push_back(std::move(entry));
    }
    SendJson(res, ordered_json{{"leaderboardId", *board}, {"entries", std::move(entries)}, {"player", own}});
}

void RequestHandlers::AchievementList(const httplib::Request& req, httplib::Response& res) {
    const auto package = RequireParam(req, "appPackage", TextRules::IsPackage, res);
    if (!package)
        return;
    const auto playerId = RequireParam(req, "playerId", TextRules::IsPlayerId, res);
    if (!playerId)
        return;
    const auto unlocked = store_.Achievements(*package, *playerId);
    // Only a missing result is a failure; an empty one is answered with an empty array.
    if (!unlocked)
        return Fail(res, 500, "storage error");
    ordered_json list = ordered_json::array();
    for (const auto& item : *unlocked) {
        list.push_back({{"achievementId", item.achievementId}, {"unlockedAt", item.unlockedAtMs}});
    }
    SendJson(res, ordered_json{{"playerId", *playerId}, {"achievements", std::move(list)}});
}

// The place is the configured one for every client, with no lookup behind it. Only query depends
// on the request.
void RequestHandlers::GeoLocation(const httplib::Request& req, httplib::Response& res) {
    SendJson(res, ordered_json{{"query", ClientOf(req)},
                               {"status", "success"},
                               {"countryCode", config_.country},
                               {"region", config_.region},
                               {"regionName", config_.regionName},
                               {"city", config_.city},
                               {"message", ""}});
}

// Fixed text that needs neither store nor disk, and Service's rate limits do not cover this path.
void RequestHandlers::ProbePage(const httplib::Request&, httplib::Response& res) {
    res.set_content(
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Ringblade service</title></head>"
        "<body><p>online</p></body></html>\n",
        "text/html; charset=utf-8");
}

void RequestHandlers::StaticFile(const httplib::Request& req, httplib::Response& res) {
    const std::string relative = req.matches[1];
    // The path comes from the client, so it is opened only in the form the file host resolved it
    // to.
    const auto path = files_.Resolve(relative);
    if (!path)
        return Fail(res, 404, "no such file");
    std::ifstream in(*path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // Tests in, not bytes: copying an empty file inserts nothing and sets the fail bit on bytes,
    // though the file is fine. A file that could not be opened shows up on in.
    if (!in)
        return Fail(res, 500, "cannot read the file");
    res.set_content(bytes.str(), FileHost::ContentType(relative));
}

}  // namespace service
