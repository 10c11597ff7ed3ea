#pragma once
// JsonWriter: turns a Json tree into text, compact or indented by four spaces. Numbers are written in
// their shortest round-trip decimal form, and a non-integer number always shows a decimal point or an
// exponent (1.0, 0.1, 1e-07), so a reader can tell it from an integer. A non-finite number, which JSON
// cannot express, is written as null. Strings are UTF-8; invalid bytes become U+FFFD.

#include "engine/json/Json.h"

#include <string>

namespace engine {

class JsonWriter {
  public:
    static std::string Write(const Json& value, bool pretty = false);

    /// The shortest text that reads back as `value`, with ".0" added when it would look like an integer.
    static std::string FormatDouble(double value);

    /// The double nearest to the float's shortest decimal form. A float stored this way in a Json tree
    /// is written as that short form (0.1f gives "0.1", not the float's exact binary expansion).
    static double WidenFloat(float value);
};

}  // namespace engine
