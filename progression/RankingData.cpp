/*
 * Fetches the ranking, checks it, caches it and holds the result. Load posts the player's profile
 * and routes the outcome: an answer goes to OnAnswer, which stores it, updates the profile and
 * starts the rate-limit clock, while a failed request or a refused answer goes to LoadForLoc,
 * which may fill an empty rankData from the file. The caller's onFinish runs after either, so it
 * finds rankData and lastLoadFailed already settled.
 */
#include "progression/RankingData.h"

#include "engine/core/Log.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonUtility.h"
#include "net/C_WebRequest.h"
#include "net/ServiceEndpoints.h"
#include "profile/JsonFileManager.h"
#include "profile/TimeSpanManager.h"
#include "profile/UserData.h"
#include "shell/AppInfo.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Zanth {

bool RankingData::isHadLoadLoc = false;

namespace {

// The record's members of the right kind: the reader would quietly take a row without its id, or a
// rank written as text, as zeros and blanks.
bool FitsRanking(const nlohmann::json& tree) {
    const auto optionalInt = [](const nlohmann::json& o, const char* key) {
        return !o.contains(key) || o[key].is_number_integer();
    };
    if (!optionalInt(tree, "userCurRank"))
        return false;
    // OnAnswer has to establish first that "list" exists and is an array, because operator[] on a
    // const tree must not be given a missing key. An empty list passes; level may be absent, but
    // not of another type.
    return std::all_of(tree["list"].begin(), tree["list"].end(), [&](const nlohmann::json& row) {
        return row.is_object() && row.contains("userId") && row["userId"].is_string() &&
               row.contains("rank") && row["rank"].is_number_integer() && row.contains("name") &&
               row["name"].is_string() && optionalInt(row, "level");
    });
}

}  // namespace

std::string RankingData::Url() const {
    // kPath brings its own leading slash, so the base is joined as it stands.
    const std::string& base = baseUrl.empty() ? ServiceEndpoints::Current().service : baseUrl;
    return base + kPath;
}

bool RankingData::Load(const std::function<void()>& onFinish) {
    // The rate limit applies only once a ranking is held, and one read from the cache counts as
    // held.
    if (rankData) {
        if (!TimeSpanManager::Instance().CheckTimeOverOrNull(kFrequencyKey))
            return false;
        engine::Log::Info("到达更新时间，更新Ranking配置");
    }
    const UserInfo& info = UserData::Instance().SelfData();
    const Net::FormMap form{{"UserId", info.UserId},
                            {"Level", std::to_string(info.Ranking)},
                            {"Name", info.Name},
                            {"AppPackage", AppInfo::Instance().BUNDLE_ID}};
    // The singleton lives for the run, so the callbacks may reach it; the completion is the caller's.
    Net::C_WebRequest::Instance().PostJson(
        Url(), form,
        [onFinish](const std::string& text) {
            // Tells only whether an answer came: text that OnAnswer then refuses still leaves this
            // false.
            Instance().lastLoadFailed = false;
            Instance().OnAnswer(text);
            if (onFinish)
                onFinish();
        },
        [onFinish] {
            Instance().lastLoadFailed = true;
            Instance().LoadForLoc();
            if (onFinish)
                onFinish();
        });
    return true;
}

void RankingData::OnAnswer(const std::string& text) {
    if (text.empty()) {
        engine::Log::Error("Ranking ' text is null");
        LoadForLoc();
        return;
    }
    // Anything but a ranking record (an error page, broken text, rows of the wrong shape) is a failed
    // fetch: the cache keeps the last good answer and the board falls back to it.
    const nlohmann::json tree = nlohmann::json::parse(text, nullptr, false);
    if (tree.is_discarded()) {
        engine::Log::Error("Ranking answer is not JSON: {}", text.substr(0, 120));
        LoadForLoc();
        return;
    }
    if (!tree.is_object() || !tree.contains("list") || !tree["list"].is_array() || !FitsRanking(tree)) {
        engine::Log::Error("Ranking is FromJson (net) get null or error");
        LoadForLoc();
        return;
    }
    Ranking result;
    try {
        result = engine::JsonUtility::FromJson<Ranking>(text);
    } catch (const engine::JsonError& e) {
        engine::Log::Error("Ranking answer does not fit: {}", e.what());
        LoadForLoc();
        return;
    }
    // Saved only after all the checks, and as received: the userCurRank worked out below is not in
    // the file.
    JsonFileManager::SaveJson(ownRankDataFileName, text, false);
    UserData& profile = UserData::Instance();
    const std::string& self = profile.SelfData().UserId;
    for (const Item& item : result.list) {
        if (item.userId == self) {
            result.userCurRank = item.rank;
            profile.SetUserRank(item.rank);
            break;
        }
    }
    // Covers a player who is not in the list too: the answer's own userCurRank is stored then, or
    // 0 if it had none.
    profile.SetUserRank(result.userCurRank);
    // Has to follow SetUserRank, since the estimate reads Ranking from the profile.
    profile.SetLastBeyond(GeFaketBeyongNumber());
    rankData = std::move(result);
    // Reached only with a good answer, so a failed fetch does not start a new wait.
    TimeSpanManager::Instance().AddRecordTime(kFrequencyKey, 0, 0, refreshFrequencySecond);
    engine::Log::Info("Ranking is update !!!");
}

const Ranking* RankingData::GetRanking() {
    if (!rankData) {
        // Sent without a completion: the caller is not told when the answer comes and has to ask
        // again.
        Load(nullptr);
        engine::Log::Error("Ranking data is wait to load");
        return nullptr;
    }
    return &*rankData;
}

void RankingData::LoadForLoc() {
    if (isHadLoadLoc)
        return;
    // Set before the read, so a missing or unreadable file is not tried again in this run.
    isHadLoadLoc = true;
    std::optional<Ranking> cached =
        JsonFileManager::GetObjectListForJsonName<Ranking>(ownRankDataFileName, false, false);
    // A newer answer of this run stays: the cache only fills an empty board.
    if (cached && !rankData)
        rankData = std::move(cached);
}

int RankingData::GeFaketBeyongNumber() {
    const int r = UserData::Instance().SelfData().Ranking;
    const int lastRank = UserData::LastRank;
    const int lastLevel = UserData::Lastlevel;
    if (r - lastLevel < 1)
        return 0;
    // The places gained since LastRank. Any result above 0 is at least this many, as both branches
    // below only scale it up.
    const int a = lastRank - r;
    if (a < 0)
        return 0;
    if (r <= 20) {
        // With no place gained the range below would be 0 to -1, which the distribution does not
        // allow. From 18 to 15, a is 3 and the result 3 to 5.
        if (a < 1)
            return 0;
        return std::uniform_int_distribution<int>(a, 2 * a - 1)(random_);
    }
    // The factor's upper bound shrinks as the rank number grows. From 60 to 50, a is 10, b is 1.15
    // and e^b about 3.16, so the result lies between 10 and 31; from rank 1000 on the factor stays
    // below 1.5.
    const double b = r >= 1000 ? std::uniform_real_distribution<double>(0.1, 0.4)(random_) : 1.2 - r / 1000.0;
    double f = std::exp(b);
    if (f >= 1.0)
        f = std::uniform_real_distribution<double>(1.0, f)(random_);
    return std::max(0, static_cast<int>(std::floor(f * a)));
}

}  // namespace Zanth
