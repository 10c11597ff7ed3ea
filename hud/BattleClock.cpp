/*
 * Keeps the countdown as an absolute end time, so each Update works out the time left afresh from
 * the `now` it is given and no error builds up between ticks.
 */
#include "hud/BattleClock.h"

#include "engine/locale/Format.h"

void BattleClock::Start(double now, int minutes, int seconds) {
    end_ = now + minutes * 60.0 + seconds;
    running_ = true;
    warned_ = false;
}

BattleClock::Tick BattleClock::Update(double now) {
    Tick tick;
    if (!running_)
        return tick;
    // Whole seconds left, truncated toward zero like the components of a time span.
    const long long left = static_cast<long long>(end_ - now);
    const long long minutes = left / 60;
    const long long seconds = left % 60;
    tick.text = engine::Format("{0:00}:{1:00}", static_cast<int>(minutes > 0 ? minutes : 0),
                               static_cast<int>(seconds > 0 ? seconds : 0));
    // Truncation ends the match early: with end_ at 160, an update at 159.2 leaves 0 and reports
    // time-out.
    if (minutes <= 0 && seconds <= 0) {
        running_ = false;
        tick.timeOut = true;
    } else if (minutes == 0 && seconds == 10 && !warned_) {
        warned_ = true;
        tick.warning = true;
    }
    return tick;
}
