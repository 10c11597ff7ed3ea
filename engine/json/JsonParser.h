#pragma once
// JsonParser: the one entry point from text to a Json tree. The size and nesting bounds are checked
// with a cheap scan before the parser sees the text. TryParse never throws and is the form for asset
// and network texts; Parse throws JsonError for callers that let the error travel.

#include "engine/json/Json.h"
#include "engine/json/JsonLimits.h"

#include <string>
#include <string_view>

namespace engine {

class JsonParser {
  public:
    /// True when `text` is within the size and depth bounds; otherwise false and the reason in `error`.
    /// Brackets inside string values do not count.
    static bool CheckBounds(std::string_view text, const JsonLimits& limits, std::string* error);

    /// Parses `text` into `out`. On failure `out` is null, the reason goes to `error` (when given) and
    /// false is returned. Never throws.
    static bool TryParse(std::string_view text, Json& out, std::string* error = nullptr,
                         const JsonLimits& limits = {});

    /// Parses `text`; throws JsonError on malformed text or a text over the bounds.
    static Json Parse(std::string_view text, const JsonLimits& limits = {});
};

}  // namespace engine
