/*
 * Keeps named deadlines in one list that is loaded once, sorted by deadline and then edited in
 * place. Access goes through LocData, which does the loading, so it does not matter which method
 * is called first. AddRecordTime finds its insertion point by binary search and IsHadOverRecord
 * reads only the front, so both depend on the order being kept. After an edit StoreAllTime writes
 * the whole list back.
 */
#include "profile/TimeSpanManager.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "profile/BinaryDateStamp.h"
#include "profile/Const.h"
#include "profile/LocalData.h"

#include <algorithm>
#include <cstdint>

namespace Zanth {
namespace {

// Orders by deadline against one fixed "now", so that records due now (empty or unreadable stamps)
// compare consistently while the clock runs.
struct EarlierDeadline {
    // Taken once per comparator; the copies that the standard algorithms make carry the same
    // value.
    engine::DateTime now = engine::Clock::Now();

    engine::DateTime Deadline(const RecordTimeSpan& record) const {
        const auto stamp = Helper::BinaryDateStamp::FromText(record.NextDateTimeStr);
        return stamp ? stamp->ToLocalTime() : now;
    }
    bool operator()(const RecordTimeSpan& a, const RecordTimeSpan& b) const {
        return Deadline(a) < Deadline(b);
    }
};

// Now plus the span, kept inside the calendar: periods can come from server data, and an absurd one
// must give a far deadline, not an overflow.
engine::DateTime DeadlineAfter(int hours, int minutes, int seconds) {
    constexpr std::int64_t kMaxSeconds = engine::DateTime::kMaxTicks / engine::DateTime::kTicksPerSecond;
    // The sum is 64-bit because a large int of hours times 3600 passes the int range. For 1 hour,
    // 30 minutes and 15 seconds it is 3600 + 1800 + 15 = 5415. It is clamped while still in
    // seconds, so that the multiplication into ticks cannot go beyond kMaxTicks.
    const std::int64_t total = std::int64_t{hours} * 3600 + std::int64_t{minutes} * 60 + seconds;
    const std::int64_t span =
        std::clamp(total, -kMaxSeconds, kMaxSeconds) * engine::DateTime::kTicksPerSecond;
    const engine::DateTime now = engine::Clock::Now();
    // A negative span that reaches back past the calendar's start stops at tick 0, and a far one
    // stops at kMaxTicks.
    const std::int64_t ticks = std::clamp(now.Ticks() + span, std::int64_t{0}, engine::DateTime::kMaxTicks);
    return {ticks, now.Kind()};
}

}  // namespace

std::vector<RecordTimeSpan>& TimeSpanManager::LocData() {
    if (!locData) {
        locData =
            Helper::LocalData::GetData<std::vector<RecordTimeSpan>>(Const::PrefKeys::TimeSpanData, false);
        for (const RecordTimeSpan& record : *locData) {
            if (!record.HasReadableStamp())
                engine::Log::Warning("Time-span record {} has an unreadable deadline; it counts as due",
                                     record.key);
        }
        // By the instant, not the stamp text: local stamps are negative numbers, whose text sorts backwards.
        std::stable_sort(locData->begin(), locData->end(), EarlierDeadline{});
    }
    return *locData;
}

void TimeSpanManager::AddRecordTime(std::string_view key, int hours, int minutes, int seconds) {
    std::vector<RecordTimeSpan>& list = LocData();
    const auto old =
        std::find_if(list.begin(), list.end(), [&](const RecordTimeSpan& r) { return r.key == key; });
    if (old != list.end())
        list.erase(old);
    RecordTimeSpan record(std::string(key),
                          Helper::BinaryDateStamp::ToText(DeadlineAfter(hours, minutes, seconds)));
    // The key's old record is erased before this search, so the new one takes its place wherever
    // its deadline belongs. upper_bound puts it behind records with an equal deadline.
    list.insert(std::upper_bound(list.begin(), list.end(), record, EarlierDeadline{}), std::move(record));
    StoreAllTime();
}

bool TimeSpanManager::CheckTimeOverOrNull(std::string_view key) {
    std::optional<RecordTimeSpan> record;
    return CheckTimeOverOrNull(key, record);
}

bool TimeSpanManager::CheckTimeOverOrNull(std::string_view key, std::optional<RecordTimeSpan>& record) {
    std::vector<RecordTimeSpan>& list = LocData();
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const RecordTimeSpan& r) { return r.key == key; });
    if (found == list.end()) {
        record.reset();
        return true;
    }
    // Copied out before RemoveKey, which erases the element that found points to.
    record = *found;
    if (!found->isCanOver())
        return false;
    // From here on the key has no record, so later calls also give true until AddRecordTime sets a
    // new deadline.
    RemoveKey(key);
    return true;
}

void TimeSpanManager::RemoveKey(std::string_view key) {
    std::erase_if(LocData(), [&](const RecordTimeSpan& r) { return r.key == key; });
    StoreAllTime();
}

void TimeSpanManager::RemoveAllOverTime() {
    std::erase_if(LocData(), [](const RecordTimeSpan& r) { return r.isCanOver(); });
    StoreAllTime();
}

bool TimeSpanManager::IsHadOverRecord() {
    const std::vector<RecordTimeSpan>& list = LocData();
    return !list.empty() && list.front().isCanOver();
}

void TimeSpanManager::StoreAllTime() {
    Helper::LocalData::SaveData(Const::PrefKeys::TimeSpanData, LocData(), false);
}

}  // namespace Zanth
