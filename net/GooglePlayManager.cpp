/*
 * Talks to the game service over HTTP: sign-in, achievements, leaderboards and score reports. A
 * score or achievement is first stored in PlayerPrefs, then posted, and leaves the store once it
 * is delivered or refused for good, so it outlives a failed request or a restart. Signing in is a
 * fetch of the achievement list; its success opens the reporting calls and sends what still waits.
 * One static State holds the sign-in flags, the unlocked list and the keys of reports under way,
 * which both the callers and the request callbacks change.
 */
#include "net/GooglePlayManager.h"

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/PlayerPrefs.h"
#include "net/C_WebRequest.h"
#include "net/ServiceEndpoints.h"
#include "profile/UserData.h"
#include "shell/AppInfo.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace {

using nlohmann::json;

struct State {
    // Set by a successful sign-in; a later failed attempt does not clear it.
    bool signedIn = false;
    bool signingIn = false;
    // Replaced by each successful fetch, and extended when an achievement report is delivered.
    std::vector<GooglePlayManager::Unlocked> unlocked;
    // Keys ("s:" or "a:" + id) of the reports under way, so a retry never sends one twice at once.
    std::set<std::string> inFlight;
    std::function<void()> showLeaderboards;
    std::function<void()> showAchievements;
};

State& S() {
    static State state;
    return state;
}

// The prefix keeps a board and an achievement with the same id apart: "x1" becomes "s:x1" or
// "a:x1".
std::string Key(const GooglePlayManager::PendingReport& r) {
    return (r.isScore ? "s:" : "a:") + r.id;
}

std::string Base() {
    return ServiceEndpoints::Current().service;
}

std::string PlayerId() {
    return Zanth::UserData::Instance().SelfData().UserId;
}

std::string PlayerName() {
    return Zanth::UserData::Instance().SelfData().Name;
}

std::string Package() {
    return AppInfo::Instance().BUNDLE_ID;
}

// A refusal the service would repeat (a 4xx other than time-out and rate limit): sending it again is
// pointless. Anything else (no answer, a server error) may go through later.
bool RefusedForGood(const engine::WebRequest& request) {
    const long status = request.responseCode();
    // So 404 drops a report, while 408, 429 and 503 keep it waiting.
    return status >= 400 && status < 500 && status != 408 && status != 429;
}

// Empty when the field is missing or is not written as an integer: "5" and 5.0 are both refused.
std::optional<std::int64_t> Integer(const json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<std::int64_t>();
}

std::optional<std::string> Text(const json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

std::optional<GooglePlayManager::BoardRow> ParseRow(const json& row) {
    if (!row.is_object())
        return std::nullopt;
    const auto rank = Integer(row, "rank");
    const auto playerId = Text(row, "playerId");
    const auto name = Text(row, "name");
    const auto score = Integer(row, "score");
    // A row needs all four fields. The upper limit on the rank keeps the cast to int below from
    // changing its value.
    if (!rank || !playerId || !name || !score || *rank < 1 || *rank > INT32_MAX)
        return std::nullopt;
    return GooglePlayManager::BoardRow{static_cast<int>(*rank), *playerId, *name, *score};
}

std::optional<json> ParseObject(const std::string& text) {
    // The last argument turns exceptions off; bad text gives a discarded value, which the next
    // line checks.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return std::nullopt;
    return doc;
}

// The waiting reports as stored; a stored text that does not read is logged and left in place until
// the next report replaces it, so nothing readable is ever thrown away by a misread.
std::vector<GooglePlayManager::PendingReport> LoadPending() {
    std::vector<GooglePlayManager::PendingReport> out;
    const std::string text = engine::PlayerPrefs::GetString(GooglePlayManager::kPendingKey);
    if (text.empty())
        return out;
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        engine::Log::Error("game services: the stored waiting reports do not read; they are dropped");
        return out;
    }
    for (const json& item : doc) {
        // A bad item is skipped on its own, so the readable reports around it survive.
        if (!item.is_object())
            continue;
        const auto kind = Text(item, "kind");
        const auto id = Text(item, "id");
        const auto score = Integer(item, "score");
        if (!kind || !id || id->empty() || (*kind != "score" && *kind != "achievement"))
            continue;
        // StorePending writes no score for an achievement, so a missing one reads as 0.
        out.push_back({*kind == "score", *id, score.value_or(0)});
    }
    return out;
}

// Writes the whole list each time. The kinds and field names must match those LoadPending accepts,
// or stored reports would be skipped on the next read.
void StorePending(const std::vector<GooglePlayManager::PendingReport>& reports) {
    json doc = json::array();
    for (const auto& r : reports) {
        json item{{"kind", r.isScore ? "score" : "achievement"}, {"id", r.id}};
        if (r.isScore)
            item["score"] = r.score;
        doc.push_back(std::move(item));
    }
    if (!engine::PlayerPrefs::SetString(GooglePlayManager::kPendingKey, doc.dump()))
        engine::Log::Error("game services: the waiting reports could not be stored");
}

// Adds a report to the stored list (a score only when it beats the one waiting for its board) and
// answers the report as it now waits.
GooglePlayManager::PendingReport Enqueue(GooglePlayManager::PendingReport report) {
    auto reports = LoadPending();
    const std::string key = Key(report);
    auto it = std::find_if(reports.begin(), reports.end(), [&](const auto& r) { return Key(r) == key; });
    if (it != reports.end()) {
        // With 500 waiting, a new 300 leaves 500 and a new 700 raises it to 700. The caller gets
        // the merged report back and so sends the best score.
        if (report.isScore)
            it->score = std::max(it->score, report.score);
        report = *it;
    } else {
        // The limit matters only for a new key; merging into a waiting report does not lengthen
        // the list. New reports go to the end, so the front is the oldest.
        if (reports.size() >= GooglePlayManager::kMaxPending) {
            engine::Log::Warning("game services: too many waiting reports; the oldest ({}) is dropped",
                                 reports.front().id);
            reports.erase(reports.begin());
        }
        reports.push_back(report);
    }
    StorePending(reports);
    return report;
}

// Removes a sent report, unless a better score for the same board arrived while it was under way.
void Dequeue(const GooglePlayManager::PendingReport& sent) {
    auto reports = LoadPending();
    const std::string key = Key(sent);
    const auto before = reports.size();
    // If 500 was sent and 700 has been stored meanwhile, the 700 stays. An achievement has no
    // better version, so its key alone decides.
    std::erase_if(reports,
                  [&](const auto& r) { return Key(r) == key && (!r.isScore || r.score <= sent.score); });
    if (reports.size() != before)
        StorePending(reports);
}

// Declared ahead because SendAll and Send call each other: a delivered report triggers sending of
// the rest.
void Send(const GooglePlayManager::PendingReport& report);

void SendAll() {
    // The loop walks its own loaded copy, so changes to the stored list during sending do not
    // disturb it.
    for (const auto& r : LoadPending()) {
        if (!S().inFlight.contains(Key(r)))
            Send(r);
    }
}

void Send(const GooglePlayManager::PendingReport& report) {
    Zanth::Net::FormMap form{{"appPackage", Package()}, {"playerId", PlayerId()}};
    std::string path;
    if (report.isScore) {
        path = "/API/games/score";
        form.emplace_back("leaderboardId", report.id);
        form.emplace_back("score", std::to_string(report.score));
        // The board shows this name beside the score; without it the row would be blank.
        form.emplace_back("name", PlayerName());
    } else {
        path = "/API/games/achievement";
        form.emplace_back("achievementId", report.id);
    }
    // Marked before the request starts, so the callback finds the key to remove however soon the
    // answer comes.
    S().inFlight.insert(Key(report));
    Zanth::Net::C_WebRequest::Instance().Post(Base() + path, form, [report](engine::WebRequest& request) {
        // Must come before SendAll below: a better score waiting for the same board has the same
        // key and would be passed over as still under way.
        S().inFlight.erase(Key(report));
        if (Zanth::Net::C_WebRequest::Succeeded(request)) {
            Dequeue(report);
            // Adds the achievement locally without a new fetch. The time is set to 0 because the
            // answer is not read for one; the next successful fetch replaces the list.
            if (!report.isScore) {
                auto& list = S().unlocked;
                if (std::none_of(list.begin(), list.end(),
                                 [&](const auto& u) { return u.achievementId == report.id; }))
                    list.push_back({report.id, 0});
            }
            // The service answers again: whatever still waits may go through now.
            SendAll();
            return;
        }
        // A refused report leaves the store, otherwise each retry would repeat it. The others are
        // not sent from here; they wait for a later delivery, sign-in or Retry.
        if (RefusedForGood(request)) {
            engine::Log::Error("game services: {} {} refused ({}); not sent again",
                               report.isScore ? "score for" : "achievement", report.id,
                               request.responseCode());
            Dequeue(report);
            return;
        }
        // Nothing is rescheduled here: the report stays stored and its key is free again, so the
        // next SendAll picks it up.
        engine::Log::Warning(
            "game services: {} {} not delivered ({}); kept to send again",
            report.isScore ? "score for" : "achievement", report.id,
            request.error().empty() ? std::to_string(request.responseCode()) : request.error());
    });
}

}  // namespace

GooglePlayManager::GPDelegate& GooglePlayManager::authenticatingCallback() {
    static GPDelegate callback;
    return callback;
}

bool GooglePlayManager::Authenticated() {
    return S().signedIn;
}

// The callback is stored before the fetch because the fetch may answer within this call, as it
// does when there is no service address.
void GooglePlayManager::Authenticating(GPDelegate cb) {
    authenticatingCallback() = std::move(cb);
    S().signingIn = true;
    FetchAchievements([](const std::optional<std::vector<Unlocked>>& list) {
        S().signingIn = false;
        const bool ok = list.has_value();
        if (ok)
            S().signedIn = true;
        // Copied: the callback may sign in again, which replaces the stored one.
        GPDelegate callback = authenticatingCallback();
        // Told of failure as well as success, and before the waiting reports go out.
        if (callback)
            callback(ok, PlayerName());
        // Sends reports left from earlier, including those stored in a previous run.
        if (ok)
            SendAll();
    });
}

void GooglePlayManager::FetchAchievements(std::function<void(std::optional<std::vector<Unlocked>>)> done) {
    if (Base().empty()) {
        // No service address (a run without the service): nothing to ask.
        if (done)
            done(std::nullopt);
        return;
    }
    // Kept for the callback, so the answer is checked against the player who was asked about even
    // if the profile has changed since.
    const std::string playerId = PlayerId();
    const std::string url = Base() + "/API/games/achievements?appPackage=" + QueryValue(Package()) +
                            "&playerId=" + QueryValue(playerId);
    Zanth::Net::C_WebRequest::Instance().Get(url, [playerId,
                                                   done = std::move(done)](engine::WebRequest& request) {
        std::optional<std::vector<Unlocked>> list;
        if (Zanth::Net::C_WebRequest::Succeeded(request))
            list = ParseAchievements(request.text(), playerId);
        // A failed fetch leaves the earlier list in place.
        if (list)
            S().unlocked = *list;
        else
            engine::Log::Warning("game services: sign-in failed ({})",
                                 request.error().empty() ? "status " + std::to_string(request.responseCode())
                                                         : request.error());
        if (done)
            done(std::move(list));
    });
}

// Before sign-in a score is dropped, not stored. After it, the score is stored first and sent only
// if no report for that board is under way.
void GooglePlayManager::PostScore(std::int64_t scores, const std::string& lbid) {
    if (!Authenticated() || lbid.empty())
        return;
    if (scores < 0) {
        engine::Log::Warning("game services: a negative score {} for {} is not reported", scores, lbid);
        return;
    }
    const PendingReport waiting = Enqueue({true, lbid, scores});
    // If 500 is under way when 700 arrives, the 700 just waits: delivery of the 500 leaves it in
    // the store, and the SendAll that follows sends it.
    if (!S().inFlight.contains(Key(waiting)))
        Send(waiting);
}

void GooglePlayManager::ShowLeaderboard(const std::string& lbid) {
    if (!Authenticated() || !lbid.empty())
        return;
    if (S().showLeaderboards)
        S().showLeaderboards();
}

// Reporting the same achievement again while it waits adds no second entry; it only tries to send
// the waiting one if that is not already under way.
void GooglePlayManager::UnlockingAchievement(const std::string& acId) {
    if (!Authenticated() || acId.empty())
        return;
    const PendingReport waiting = Enqueue({false, acId, 0});
    if (!S().inFlight.contains(Key(waiting)))
        Send(waiting);
}

void GooglePlayManager::IncrementAchievement(const std::string& /*acId*/, double /*progress*/) {
    if (!Authenticated())
        return;
}

void GooglePlayManager::ShowAchievementsUI() {
    if (!Authenticated())
        return;
    if (S().showAchievements)
        S().showAchievements();
}

// Each call replaces both screens; an empty function makes the matching show call do nothing.
void GooglePlayManager::SetScreens(std::function<void()> leaderboards, std::function<void()> achievements) {
    S().showLeaderboards = std::move(leaderboards);
    S().showAchievements = std::move(achievements);
}

void GooglePlayManager::FetchLeaderboard(const std::string& lbid, int limit,
                                         std::function<void(std::optional<Board>)> done) {
    // The limit is held between 1 and 100, so 0 asks for 1 row and 500 for 100. The ids go through
    // QueryValue, since a "&" inside one would otherwise begin a new parameter.
    const std::string url = Base() + "/API/games/leaderboard?appPackage=" + QueryValue(Package()) +
                            "&leaderboardId=" + QueryValue(lbid) + "&playerId=" + QueryValue(PlayerId()) +
                            "&limit=" + std::to_string(std::clamp(limit, 1, 100));
    Zanth::Net::C_WebRequest::Instance().Get(
        url, [lbid, done = std::move(done)](engine::WebRequest& request) {
            std::optional<Board> board;
            if (Zanth::Net::C_WebRequest::Succeeded(request))
                board = ParseBoard(request.text(), lbid);
            if (!board)
                engine::Log::Warning("game services: leaderboard {} could not be read", lbid);
            if (done)
                done(std::move(board));
        });
}

const std::vector<GooglePlayManager::Unlocked>& GooglePlayManager::UnlockedAchievements() {
    return S().unlocked;
}

std::optional<GooglePlayManager::Board> GooglePlayManager::ParseBoard(const std::string& text,
                                                                      const std::string& lbid) {
    const auto doc = ParseObject(text);
    // The answer must name the board that was asked for; a missing id compares unequal and is
    // refused too.
    if (!doc || Text(*doc, "leaderboardId") != lbid)
        return std::nullopt;
    const auto entries = doc->find("entries");
    const auto player = doc->find("player");
    if (entries == doc->end() || !entries->is_array() || player == doc->end())
        return std::nullopt;
    Board board{lbid, {}, std::nullopt};
    for (const json& item : *entries) {
        auto row = ParseRow(item);
        // One bad row refuses the whole board, so a caller does not get a ranking with gaps.
        if (!row)
            return std::nullopt;
        board.entries.push_back(std::move(*row));
    }
    // A null player is valid and leaves board.player empty. A missing field was refused above, and
    // a row that does not parse is refused here.
    if (!player->is_null()) {
        board.player = ParseRow(*player);
        if (!board.player)
            return std::nullopt;
    }
    return board;
}

std::optional<std::vector<GooglePlayManager::Unlocked>> GooglePlayManager::ParseAchievements(
    const std::string& text, const std::string& playerId) {
    const auto doc = ParseObject(text);
    // An answer for another player is refused, which also makes a sign-in resting on it fail.
    if (!doc || Text(*doc, "playerId") != playerId)
        return std::nullopt;
    const auto list = doc->find("achievements");
    if (list == doc->end() || !list->is_array())
        return std::nullopt;
    std::vector<Unlocked> out;
    for (const json& item : *list) {
        // All or nothing, as with the board: a partial list would replace the known achievements
        // with fewer.
        if (!item.is_object())
            return std::nullopt;
        const auto id = Text(item, "achievementId");
        const auto at = Integer(item, "unlockedAt");
        if (!id || !at)
            return std::nullopt;
        out.push_back({*id, *at});
    }
    return out;
}

std::vector<GooglePlayManager::PendingReport> GooglePlayManager::Pending() {
    return LoadPending();
}

// Does nothing before sign-in; reports already under way are skipped by SendAll.
void GooglePlayManager::Retry() {
    if (Authenticated())
        SendAll();
}

// Stored reports that are merely waiting do not count, so this can be false while Pending() is not
// empty.
bool GooglePlayManager::Busy() {
    return S().signingIn || !S().inFlight.empty();
}

// Percent-encodes byte by byte everything but letters, digits and "-._~": "a b&c" becomes
// "a%20b%26c", and a multi-byte UTF-8 character becomes one escape per byte.
std::string GooglePlayManager::QueryValue(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // char may be signed; without the cast a byte such as 0xC3 could be negative and index
        // before the start of kHex.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

void GooglePlayManager::ResetForTests() {
    // Clears only what is in memory, screens included; the waiting reports in PlayerPrefs remain.
    // The sign-in callback lives outside State and needs its own reset.
    S() = State{};
    authenticatingCallback() = nullptr;
}
