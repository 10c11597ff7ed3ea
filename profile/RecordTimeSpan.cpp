/*
 * Turns a stored date stamp into a local deadline and compares it with the clock, which is read
 * anew on each call, so results change as time passes.
 */
#include "profile/RecordTimeSpan.h"

#include "engine/core/Clock.h"
#include "profile/BinaryDateStamp.h"

namespace Zanth {

engine::DateTime RecordTimeSpan::NextDateTime() const {
    const auto stamp =
        NextDateTimeStr.empty() ? std::nullopt : Helper::BinaryDateStamp::FromText(NextDateTimeStr);
    cachedNextDateTime_ = stamp ? stamp->ToLocalTime() : engine::Clock::Now();
    return cachedNextDateTime_;
}

engine::TimeSpan RecordTimeSpan::TimeUntilOver() const {
    return NextDateTime() - engine::Clock::Now();
}

bool RecordTimeSpan::isCanOver() const {
    // Zero counts as over: a deadline of exactly now is due.
    return TimeUntilOver().ticks <= 0;
}

bool RecordTimeSpan::HasReadableStamp() const {
    return NextDateTimeStr.empty() || Helper::BinaryDateStamp::FromText(NextDateTimeStr).has_value();
}

}  // namespace Zanth
