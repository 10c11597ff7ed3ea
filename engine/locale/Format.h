#pragma once
// Format: composite formats with numbered holes, as the game's display texts use them:
// "Killed : {0}", "{0:00}:{1:00}", "{0:0.0} ms ({1:0.} fps)". A hole is {index[,alignment][:picture]};
// a positive alignment pads on the left, a negative one on the right; the pictures are NumberFormat's.
// "{{" and "}}" stand for single braces. A bad pattern (an unclosed or stray brace, an index without an
// argument, an unknown picture) gives the pattern back unchanged and logs one error per distinct pattern;
// nothing here throws.

#include "engine/locale/FormatArg.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

std::string FormatComposite(std::string_view pattern, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view pattern, Args&&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(std::forward<Args>(args))...};
    return FormatComposite(pattern, list);
}

}  // namespace engine
