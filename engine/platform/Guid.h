#pragma once
// Guid: random identities (RFC 4122 version 4) drawn from the operating system's random source,
// never from the seeded gameplay generator, formatted as lowercase hex with hyphens
// ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", y one of 8, 9, a, b).

#include <string>

namespace engine {

class Guid {
  public:
    /// Empty only when the system has no random source (already logged by SystemRandom).
    static std::string NewGuid();
};

}  // namespace engine
