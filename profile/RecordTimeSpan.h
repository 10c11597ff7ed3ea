#pragma once
// RecordTimeSpan: one named deadline ("not before this time") that survives restarts. The deadline is
// kept as a binary date stamp of a local time (BinaryDateStamp) in NextDateTimeStr; an empty or
// unreadable stamp counts as due now. The derived members are written to JSON beside the stored ones
// and ignored when reading.

#include "engine/core/DateTime.h"

#include <string>

namespace Zanth {

class RecordTimeSpan {
  public:
    std::string key;
    std::string NextDateTimeStr;

    RecordTimeSpan() = default;
    RecordTimeSpan(std::string recordKey, std::string nextDateTimeStr)
        : key(std::move(recordKey)), NextDateTimeStr(std::move(nextDateTimeStr)) {}

    /// The deadline in local time (now when the stamp is empty or unreadable); refreshes the cache.
    engine::DateTime NextDateTime() const;
    /// The deadline minus now.
    engine::TimeSpan TimeUntilOver() const;
    /// True once the deadline has come.
    bool isCanOver() const;
    /// False for a non-empty stamp that cannot be decoded.
    bool HasReadableStamp() const;

    template <class V>
    void VisitFields(V& v) {
        v("key", key);
        v("NextDateTimeStr", NextDateTimeStr);
        v.ReadOnly("NextDateTime", NextDateTime());
        v.ReadOnly("TimeUntilOver", TimeUntilOver());
        v.ReadOnly("isCanOver", isCanOver());
    }

  private:
    mutable engine::DateTime cachedNextDateTime_;
};

}  // namespace Zanth
