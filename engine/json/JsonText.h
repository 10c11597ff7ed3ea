#pragma once
// JsonText: the text forms the JSON readers and writers share for values JSON has no type for, and the
// words used in their error messages.

#include "engine/core/DateTime.h"
#include "engine/json/Json.h"

#include <string>

namespace engine {

class JsonText {
  public:
    /// "[-][d.]hh:mm:ss[.fffffff]": days only when non-zero, the fraction as seven digits when non-zero.
    static std::string FromTimeSpan(TimeSpan span);
    /// Reads the form above; a fraction of one to seven digits is accepted.
    static bool TryParseTimeSpan(const std::string& text, TimeSpan& out);

    /// "a string", "an array", ... for messages such as "expected an integer, found a string".
    static const char* KindName(const Json& value);
};

}  // namespace engine
