#pragma once
// TimeSpanManager: the stored list of named deadlines (RecordTimeSpan), for features that must not
// repeat an action too often: after a run a feature sets a deadline, before the next it asks whether
// the deadline has passed. The list is read on first use, kept ordered by deadline (earliest first)
// and stored, not enciphered, after every change. Deadlines follow the local clock, so setting the
// clock back extends a wait and setting it forward ends it. Main thread only.

#include "profile/RecordTimeSpan.h"
#include "shell/Singleton.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Zanth {

class TimeSpanManager : public Singleton<TimeSpanManager> {
  public:
    std::vector<RecordTimeSpan>& LocData();

    /// Replaces the key's record with one due at now + the span.
    void AddRecordTime(std::string_view key, int hours, int minutes, int seconds);
    /// True when the key has no record, or its deadline has passed (its records are then removed);
    /// false while the deadline is ahead.
    bool CheckTimeOverOrNull(std::string_view key);
    /// As above, also handing out the record found (nothing when there was none).
    bool CheckTimeOverOrNull(std::string_view key, std::optional<RecordTimeSpan>& record);
    void RemoveKey(std::string_view key);
    void RemoveAllOverTime();
    /// Whether the earliest deadline has passed; false for an empty list.
    bool IsHadOverRecord();
    void StoreAllTime();

  private:
    std::optional<std::vector<RecordTimeSpan>> locData;
};

}  // namespace Zanth
