#pragma once
// SerializationHelper: the JSON text of stored values, in the general JSON form (JsonSerializer):
// compact, members in declaration order, a string with its quotes, a float in its shortest form with
// at least one decimal, dates in ISO 8601 with their offset.
// Callers may rely on: ToJson gives "" for an empty optional or pointer; FromJson gives a default
// value for empty text and throws engine::JsonError for malformed text or a value that does not fit.
// XmlDeserialize reads a record from XML (one element per member) and never throws.

#include "engine/core/Log.h"
#include "engine/json/JsonSerializer.h"
#include "profile/XmlElement.h"
#include "profile/XmlRecordReader.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Zanth::Helper {

class SerializationHelper {
  public:
    template <class T>
    static std::string ToJson(const T& obj) {
        return engine::JsonSerializer::ToJson(obj);
    }
    template <class T>
    static std::string ToJson(const std::optional<T>& obj) {
        return obj ? ToJson(*obj) : std::string();
    }
    template <class T>
    static std::string ToJson(const std::unique_ptr<T>& obj) {
        return obj ? ToJson(*obj) : std::string();
    }
    template <class T>
    static std::string ToJson(const std::shared_ptr<T>& obj) {
        return obj ? ToJson(*obj) : std::string();
    }
    static std::string ToJson(const char* text) { return text ? ToJson(std::string(text)) : std::string(); }

    template <class T>
    static T FromJson(std::string_view json) {
        if (json.empty())
            return T{};
        return engine::JsonSerializer::FromJson<T>(json);
    }

    /// The record in `xmlStr`; nothing for an empty document, and nothing with an error log line for
    /// malformed XML or a member whose text does not fit its type.
    template <class T>
    static std::optional<T> XmlDeserialize(std::string_view xmlStr) {
        if (XmlElement::IsBlank(xmlStr))
            return std::nullopt;
        std::string error;
        const std::optional<XmlElement> root = XmlElement::Parse(xmlStr, &error);
        if (!root) {
            engine::Log::Error("XML text cannot be read: {}", error);
            return std::nullopt;
        }
        T value{};
        if (!XmlRecordReader::Read(*root, value, &error)) {
            engine::Log::Error("XML text does not fit its record: {}", error);
            return std::nullopt;
        }
        return value;
    }
};

}  // namespace Zanth::Helper
