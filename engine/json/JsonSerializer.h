#pragma once
// JsonSerializer: the general JSON form, used for stored values, text assets and most network answers.
//
// Writing: compact text; a record's members in the order its VisitFields lists them, read-only members
// included; enums as numbers; DateTime as ISO 8601 with its UTC offset; floats and doubles in their
// shortest round-trip form with at least one decimal ("1.0", "0.1"); a string keeps its quotes (the
// text 123 is written as the five characters "123" in quotes). Any supported value may be the top level.
//
// Reading: members by exact name; unknown members are ignored; missing members and nulls keep their
// defaults; read-only members are never read. Malformed text, a text over the parse bounds, or a value
// that does not fit its member throws JsonError; callers at storage and network boundaries catch it.

#include "engine/json/JsonCodec.h"
#include "engine/json/JsonLimits.h"
#include "engine/json/JsonParser.h"
#include "engine/json/JsonWriter.h"

#include <string>
#include <string_view>

namespace engine {

class JsonSerializer {
  public:
    template <class T>
    static std::string ToJson(const T& value) {
        return JsonWriter::Write(ToTree(value));
    }
    static std::string ToJson(const char* text) {
        return text != nullptr ? ToJson(std::string(text)) : "null";
    }

    template <class T>
    static Json ToTree(const T& value) {
        return JsonCodec<JsonMode::General>::ToTree(value);
    }

    template <class T>
    static T FromJson(std::string_view text, const JsonLimits& limits = {}) {
        return FromTree<T>(JsonParser::Parse(text, limits));
    }

    /// Reads an already parsed tree (a scene data section, part of a larger answer).
    template <class T>
    static T FromTree(const Json& tree) {
        static_assert(JsonCodec<JsonMode::General>::kKnown<T>, "this type has no JSON form");
        T value{};
        JsonCodec<JsonMode::General>::Read(tree, value);
        return value;
    }
};

}  // namespace engine
