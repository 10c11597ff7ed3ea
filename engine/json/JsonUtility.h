#pragma once
// JsonUtility: the engine's field-by-field JSON form, used for cached server answers and the ad
// configuration. It reads and writes only records: a top-level array is refused, so lists travel
// inside a wrapper record ({"data":[...]}, {"items":[...]}).
//
// Members: plain fields, vectors and nested records. Maps, DateTime, TimeSpan and read-only members are
// neither written nor read. Numbers are written as JsonSerializer writes them.
//
// Reading: fields by exact, case-sensitive name; unknown fields are ignored; missing fields keep their
// value (FromJson starts from a default record, FromJsonOverwrite from the caller's). A field whose
// value has the wrong kind is left unchanged. Malformed text, a non-object text or a text over the
// parse bounds throws JsonError, before the target is touched.

#include "engine/json/JsonCodec.h"
#include "engine/json/JsonLimits.h"
#include "engine/json/JsonParser.h"
#include "engine/json/JsonWriter.h"

#include <string>
#include <string_view>

namespace engine {

class JsonUtility {
  public:
    template <JsonRecord T>
    static std::string ToJson(const T& value, bool prettyPrint = false) {
        return JsonWriter::Write(JsonCodec<JsonMode::Utility>::ToTree(value), prettyPrint);
    }

    template <JsonRecord T>
    static T FromJson(std::string_view text, const JsonLimits& limits = {}) {
        T value{};
        FromJsonOverwrite(text, value, limits);
        return value;
    }

    template <JsonRecord T>
    static void FromJsonOverwrite(std::string_view text, T& target, const JsonLimits& limits = {}) {
        const Json tree = JsonParser::Parse(text, limits);
        if (!tree.is_object()) {
            throw JsonError(std::string("JSON text must be an object, found ") + JsonText::KindName(tree));
        }
        JsonCodec<JsonMode::Utility>::Read(tree, target);
    }
};

}  // namespace engine
