#pragma once
// JsonCodec<Mode>: converts between C++ values and Json trees for the two JSON forms. JsonSerializer
// and JsonUtility are its public faces; use them rather than this class.
//
// General mode handles bool, integers, float/double, enums (as numbers), std::string, DateTime (ISO
// 8601), TimeSpan, std::vector, std::optional / unique_ptr / shared_ptr (null when empty),
// std::map<std::string, T> and records (JsonFields.h), read-only members included when writing.
// Utility mode skips DateTime, TimeSpan, maps and read-only members, and is lenient when reading: a
// value of the wrong kind leaves its member unchanged instead of raising.
//
// Reading rules for both modes: members are found by exact name; unknown members are ignored; missing
// members and null values keep what the target held (a fresh target holds its defaults); a vector or
// map is replaced, never appended to; a nested record is read member by member into the existing one.

#include "engine/core/Color.h"
#include "engine/core/DateTime.h"
#include "engine/json/Json.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonFields.h"
#include "engine/json/JsonPath.h"
#include "engine/json/JsonText.h"
#include "engine/json/JsonWriter.h"

#include <fmt/format.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

enum class JsonMode { General, Utility };

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
struct IsNullable : std::false_type {};
template <class T>
struct IsNullable<std::optional<T>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsNullable<std::unique_ptr<T>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsNullable<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

// Character types are text, not numbers; signed and unsigned char (int8_t, uint8_t) count as numbers.
template <class T>
constexpr bool kIsChar =
    std::is_same_v<T, char> || std::is_same_v<T, wchar_t> || std::is_same_v<T, char8_t> ||
    std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>;

template <class T>
constexpr bool kIsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && !kIsChar<T>;

template <class T>
constexpr bool kIsTime = std::is_same_v<T, DateTime> || std::is_same_v<T, TimeSpan>;

// Fixed-size float tuples (glm vectors, colours) read and write as arrays of numbers: [x, y] or
// [r, g, b, a]. A shorter array sets the leading components and keeps the rest.
template <class T>
struct FloatTuple : std::false_type {};
template <glm::length_t N, glm::qualifier Q>
struct FloatTuple<glm::vec<N, float, Q>> : std::true_type {
    static constexpr std::size_t kSize = N;
    static float& At(glm::vec<N, float, Q>& v, std::size_t i) { return v[static_cast<glm::length_t>(i)]; }
    static float At(const glm::vec<N, float, Q>& v, std::size_t i) {
        return v[static_cast<glm::length_t>(i)];
    }
};
template <>
struct FloatTuple<Color> : std::true_type {
    static constexpr std::size_t kSize = 4;
    static float& At(Color& c, std::size_t i) { return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a; }
    static float At(const Color& c, std::size_t i) {
        return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a;
    }
};

template <JsonMode M, class T>
constexpr bool Supported() {
    if constexpr (std::is_same_v<T, bool> || kIsInteger<T> || std::is_floating_point_v<T> ||
                  std::is_enum_v<T> || std::is_same_v<T, std::string> || FloatTuple<T>::value) {
        return true;
    } else if constexpr (kIsTime<T>) {
        return M == JsonMode::General;
    } else if constexpr (IsVector<T>::value) {
        return Supported<M, typename IsVector<T>::Element>();
    } else if constexpr (IsNullable<T>::value) {
        return Supported<M, std::remove_cv_t<typename IsNullable<T>::Element>>();
    } else if constexpr (IsStringMap<T>::value) {
        return M == JsonMode::General && Supported<M, typename T::mapped_type>();
    } else {
        return JsonRecord<T>;
    }
}

}  // namespace json_detail

template <JsonMode M>
class JsonCodec {
  public:
    /// True when members of type T take part in this mode (false: the member is silently skipped).
    template <class T>
    static constexpr bool kSupported = json_detail::Supported<M, T>();
    /// True when some mode handles T; a member of any other type is a compile error.
    template <class T>
    static constexpr bool kKnown = json_detail::Supported<JsonMode::General, T>();

    template <class T>
    static Json ToTree(const T& value) {
        static_assert(kKnown<T>, "this type has no JSON form");
        Json out;
        Write(value, out);
        return out;
    }

    /// Reads `in` into `value`. Returns false when the value did not fit (Utility mode only; General
    /// mode throws JsonError naming the member instead).
    template <class T>
    static bool Read(const Json& in, T& value, const JsonPath* path = nullptr);

    template <class T>
    static void Write(const T& value, Json& out);

  private:
    class FieldWriter;
    class FieldReader;

    static bool Mismatch(const JsonPath* path, const Json& found, std::string_view expected) {
        if constexpr (M == JsonMode::General) {
            throw JsonError(fmt::format("JSON value at {} is {}, expected {}", JsonPath::ToString(path),
                                        JsonText::KindName(found), expected));
        }
        return false;
    }

    static bool OutOfRange(const JsonPath* path, std::string_view target) {
        if constexpr (M == JsonMode::General) {
            throw JsonError(
                fmt::format("JSON number at {} does not fit {}", JsonPath::ToString(path), target));
        }
        return false;
    }

    template <class I>
    static bool ReadInteger(const Json& in, I& value, const JsonPath* path);
    template <class F>
    static bool ReadFloat(const Json& in, F& value, const JsonPath* path);
    template <class V>
    static bool ReadVector(const Json& in, V& value, const JsonPath* path);
    template <class V>
    static bool ReadFloatTuple(const Json& in, V& value, const JsonPath* path);
    template <class N>
    static bool ReadNullable(const Json& in, N& value, const JsonPath* path);
    template <class Map>
    static bool ReadMap(const Json& in, Map& value, const JsonPath* path);
};

template <JsonMode M>
class JsonCodec<M>::FieldWriter {
  public:
    explicit FieldWriter(Json& out) : out_(out) {}

    template <class F>
    void operator()(std::string_view name, const F& field) {
        static_assert(kKnown<F>, "this member's type has no JSON form");
        if constexpr (kSupported<F>) {
            Json item;
            Write(field, item);
            out_[std::string(name)] = std::move(item);
        }
    }

    template <class F>
    void ReadOnly(std::string_view name, const F& value) {
        if constexpr (M == JsonMode::General)
            (*this)(name, value);
    }

  private:
    Json& out_;
};

template <JsonMode M>
class JsonCodec<M>::FieldReader {
  public:
    FieldReader(const Json& in, const JsonPath* path) : in_(in), path_(path) {}

    template <class F>
    void operator()(std::string_view name, F& field) {
        static_assert(kKnown<F>, "this member's type has no JSON form");
        if constexpr (kSupported<F>) {
            const auto it = in_.find(name);
            if (it == in_.end())
                return;
            const JsonPath here = JsonPath::Member(path_, name);
            Read(*it, field, &here);
        }
    }

    template <class F>
    void ReadOnly(std::string_view, const F&) {}

  private:
    const Json& in_;
    const JsonPath* path_;
};

template <JsonMode M>
template <class T>
void JsonCodec<M>::Write(const T& value, Json& out) {
    using namespace json_detail;
    // The branches differ in the type they are compiled for, not in their text.
    if constexpr (std::is_same_v<T, bool>) {  // NOLINT(bugprone-branch-clone)
        out = value;
    } else if constexpr (kIsInteger<T>) {
        if constexpr (std::is_signed_v<T>) {
            out = static_cast<std::int64_t>(value);
        } else {
            out = static_cast<std::uint64_t>(value);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) {
            out = nullptr;  // JSON has no NaN or infinity
        } else if constexpr (std::is_same_v<T, float>) {
            out = JsonWriter::WidenFloat(value);
        } else {
            out = static_cast<double>(value);
        }
    } else if constexpr (std::is_enum_v<T>) {
        Write(static_cast<std::underlying_type_t<T>>(value), out);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = value;
    } else if constexpr (std::is_same_v<T, DateTime>) {
        out = value.ToIso8601();
    } else if constexpr (std::is_same_v<T, TimeSpan>) {
        out = JsonText::FromTimeSpan(value);
    } else if constexpr (FloatTuple<T>::value) {
        out = Json::array();
        for (std::size_t i = 0; i < FloatTuple<T>::kSize; ++i)
            out.push_back(JsonWriter::WidenFloat(FloatTuple<T>::At(value, i)));
    } else if constexpr (IsVector<T>::value) {
        out = Json::array();
        for (const auto& item : value) {
            Json element;
            Write(item, element);
            out.push_back(std::move(element));
        }
    } else if constexpr (IsNullable<T>::value) {
        if (value) {
            Write(*value, out);
        } else {
            out = nullptr;
        }
    } else if constexpr (IsStringMap<T>::value) {
        out = Json::object();
        for (const auto& [key, item] : value)
            Write(item, out[key]);
    } else {
        static_assert(JsonRecord<T>, "this type has no JSON form");
        out = Json::object();
        FieldWriter writer(out);
        // VisitFields is one template for reading and writing, hence non-const; writing never changes
        // the record.
        const_cast<T&>(value).VisitFields(writer);
    }
}

template <JsonMode M>
template <class T>
bool JsonCodec<M>::Read(const Json& in, T& value, const JsonPath* path) {
    using namespace json_detail;
    if constexpr (IsNullable<T>::value) {
        return ReadNullable(in, value, path);
    } else {
        if (in.is_null())
            return true;
        if constexpr (std::is_same_v<T, bool>) {
            if (!in.is_boolean())
                return Mismatch(path, in, "a boolean");
            value = in.get<bool>();
            return true;
        } else if constexpr (kIsInteger<T>) {
            return ReadInteger(in, value, path);
        } else if constexpr (std::is_floating_point_v<T>) {
            return ReadFloat(in, value, path);
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            if (!ReadInteger(in, raw, path))
                return false;
            value = static_cast<T>(raw);
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!in.is_string())
                return Mismatch(path, in, "a string");
            value = in.get_ref<const std::string&>();
            return true;
        } else if constexpr (std::is_same_v<T, DateTime>) {
            DateTime parsed;
            if (!in.is_string() || !DateTime::TryParseIso8601(in.get_ref<const std::string&>(), parsed)) {
                return Mismatch(path, in, "an ISO 8601 date-time");
            }
            value = parsed;
            return true;
        } else if constexpr (std::is_same_v<T, TimeSpan>) {
            TimeSpan parsed;
            if (!in.is_string() || !JsonText::TryParseTimeSpan(in.get_ref<const std::string&>(), parsed)) {
                return Mismatch(path, in, "a time span");
            }
            value = parsed;
            return true;
        } else if constexpr (FloatTuple<T>::value) {
            return ReadFloatTuple(in, value, path);
        } else if constexpr (IsVector<T>::value) {
            return ReadVector(in, value, path);
        } else if constexpr (IsStringMap<T>::value) {
            return ReadMap(in, value, path);
        } else {
            static_assert(JsonRecord<T>, "this type has no JSON form");
            if (!in.is_object())
                return Mismatch(path, in, "an object");
            FieldReader reader(in, path);
            value.VisitFields(reader);
            return true;
        }
    }
}

template <JsonMode M>
template <class I>
bool JsonCodec<M>::ReadInteger(const Json& in, I& value, const JsonPath* path) {
    if (in.is_number_unsigned()) {
        const auto raw = in.get<std::uint64_t>();
        if (!std::in_range<I>(raw))
            return OutOfRange(path, "the member's integer type");
        value = static_cast<I>(raw);
        return true;
    }
    if (in.is_number_integer()) {
        const auto raw = in.get<std::int64_t>();
        if (!std::in_range<I>(raw))
            return OutOfRange(path, "the member's integer type");
        value = static_cast<I>(raw);
        return true;
    }
    if (!in.is_number_float())
        return Mismatch(path, in, "an integer");
    // A whole number written with a fraction part ("3.0") still counts as an integer.
    const double raw = in.get<double>();
    if (raw != std::trunc(raw))
        return Mismatch(path, in, "an integer");
    // The largest 64-bit values round up when held in a double, so their bound must be exclusive.
    constexpr double kLow = static_cast<double>(std::numeric_limits<I>::min());
    constexpr double kHigh = static_cast<double>(std::numeric_limits<I>::max());
    const bool fits = sizeof(I) < 8 ? (raw >= kLow && raw <= kHigh) : (raw >= kLow && raw < kHigh);
    if (!fits)
        return OutOfRange(path, "the member's integer type");
    value = static_cast<I>(raw);
    return true;
}

template <JsonMode M>
template <class F>
bool JsonCodec<M>::ReadFloat(const Json& in, F& value, const JsonPath* path) {
    if (!in.is_number())
        return Mismatch(path, in, "a number");
    const double raw = in.get<double>();
    if constexpr (std::is_same_v<F, float>) {
        // Up to half a unit above the largest float still rounds to it ("3.4028235e+38" is FLT_MAX).
        constexpr double kFloatLimit = 0x1.ffffffp127;
        if (!(std::fabs(raw) < kFloatLimit))
            return OutOfRange(path, "a float");
    }
    value = static_cast<F>(raw);
    return true;
}

template <JsonMode M>
template <class V>
bool JsonCodec<M>::ReadVector(const Json& in, V& value, const JsonPath* path) {
    if (!in.is_array())
        return Mismatch(path, in, "an array");
    V items;
    items.reserve(in.size());
    std::size_t index = 0;
    for (const Json& element : in) {
        typename V::value_type item{};
        const JsonPath here = JsonPath::Index(path, index++);
        Read(element, item, &here);  // an element that does not fit stays at its default (Utility)
        items.push_back(std::move(item));
    }
    value = std::move(items);
    return true;
}

template <JsonMode M>
template <class V>
bool JsonCodec<M>::ReadFloatTuple(const Json& in, V& value, const JsonPath* path) {
    using Tuple = json_detail::FloatTuple<V>;
    if (!in.is_array())
        return Mismatch(path, in, "an array of numbers");
    if (in.size() > Tuple::kSize)
        return Mismatch(path, in, fmt::format("at most {} numbers", Tuple::kSize));
    V read = value;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const JsonPath here = JsonPath::Index(path, i);
        if (!ReadFloat(in[i], Tuple::At(read, i), &here))
            return false;
    }
    value = read;
    return true;
}

template <JsonMode M>
template <class N>
bool JsonCodec<M>::ReadNullable(const Json& in, N& value, const JsonPath* path) {
    if (in.is_null()) {
        value.reset();
        return true;
    }
    using Element = std::remove_cv_t<typename json_detail::IsNullable<N>::Element>;
    if constexpr (json_detail::IsOptional<N>::value) {
        Element item{};
        if (!Read(in, item, path))
            return false;
        value = std::move(item);
    } else {
        auto item = std::make_unique<Element>();
        if (!Read(in, *item, path))
            return false;
        value = std::move(item);
    }
    return true;
}

template <JsonMode M>
template <class Map>
bool JsonCodec<M>::ReadMap(const Json& in, Map& value, const JsonPath* path) {
    if (!in.is_object())
        return Mismatch(path, in, "an object");
    Map items;
    for (auto it = in.begin(); it != in.end(); ++it) {
        typename Map::mapped_type item{};
        const JsonPath here = JsonPath::Member(path, it.key());
        if (Read(it.value(), item, &here))
            items[it.key()] = std::move(item);
    }
    value = std::move(items);
    return true;
}

}  // namespace engine
