#pragma once
// SystemRandom: bytes from the operating system's random source (getrandom, falling back to
// /dev/urandom), for identities, nonces and salts. Never for gameplay: that draws from Random.

#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

class SystemRandom {
  public:
    /// Fills every byte of `out`; false (and a logged error) only when the system has no source.
    static bool Fill(std::span<std::uint8_t> out);
};

}  // namespace engine
