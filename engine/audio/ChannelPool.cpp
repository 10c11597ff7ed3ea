/*
 * Stamps each hand-out with a growing serial, so the channel with the smallest stamp holds the
 * sound that started first.
 */
#include "engine/audio/ChannelPool.h"

namespace engine {

int ChannelPool::Acquire(const std::function<bool(int)>& busy) {
    int chosen = -1;
    for (int c = 0; c < Count() && chosen < 0; ++c) {
        if (!busy(c))
            chosen = c;
    }
    if (chosen < 0) {
        chosen = 0;
        for (int c = 1; c < Count(); ++c) {
            if (started_[static_cast<std::size_t>(c)] < started_[static_cast<std::size_t>(chosen)])
                chosen = c;
        }
    }
    // Incrementing first keeps 0 for unused channels.
    started_[static_cast<std::size_t>(chosen)] = ++serial_;
    return chosen;
}

}  // namespace engine
