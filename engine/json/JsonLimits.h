#pragma once
// JsonLimits: the bounds a text must meet before it is parsed. Texts from assets, storage and the
// network all pass through them, so a hostile or broken text cannot exhaust memory or the stack.

#include <cstddef>

namespace engine {

struct JsonLimits {
    std::size_t maxBytes = 4 * 1024 * 1024;
    /// Arrays and objects open at once; the top-level value's own brackets count as one.
    int maxDepth = 64;
};

}  // namespace engine
