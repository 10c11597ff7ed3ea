#pragma once
// ChannelPool: picks the channel for a new one-shot sound. An idle channel (the lowest) is used first;
// when every channel is busy, the one whose sound started longest ago is taken over.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class ChannelPool {
  public:
    explicit ChannelPool(int count) : started_(static_cast<std::size_t>(count < 1 ? 1 : count), 0) {}

    int Count() const { return static_cast<int>(started_.size()); }
    /// The channel to play on now; `busy(channel)` says whether a channel is still sounding.
    int Acquire(const std::function<bool(int)>& busy);

  private:
    std::vector<std::uint64_t> started_;  // play order of each channel's current sound, 0 = never
    std::uint64_t serial_ = 0;
};

}  // namespace engine
