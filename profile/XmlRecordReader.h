/*
 * Fills a C++ value from an XmlElement tree by choosing a reading rule at compile time from the
 * value's type. Read starts ReadElement, which recurses through nullable values, lists and records
 * and ends in ReadText for plain values. A record calls back into FieldReader through its
 * VisitFields, and FieldReader returns to ReadElement for each member it finds. A path string
 * grows with the recursion, and one shared reason string carries the first mismatch back to Read.
 */
#pragma once
// XmlRecordReader: reads a record (engine/json/JsonFields.h) from an XML element tree in the usual
// serialized-object form: one child element per member, named as the member, holding its text, or a
// list element whose every child element is one item; an attribute of the member's name also serves
// for a plain value. Missing members keep their value; xsi:nil="true" empties an optional; read-only
// members, maps and time spans are not read. A text that does not fit its member fails the read.

#include "engine/core/DateTime.h"
#include "engine/json/JsonFields.h"
#include "profile/XmlElement.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Zanth::Helper {

class XmlRecordReader {
  public:
    /// Reads `element` into `value`; false, with the member and reason in `error`, on a mismatch.
    template <class T>
    static bool Read(const XmlElement& element, T& value, std::string* error) {
        std::string reason;
        // A failed read can leave `value` partly changed, because record members visited before
        // the mismatch have already been written.
        if (ReadElement(element, value, element.name, reason))
            return true;
        if (error)
            *error = reason;
        return false;
    }

  private:
    template <class T>
    struct IsVector : std::false_type {};
    template <class T, class A>
    struct IsVector<std::vector<T, A>> : std::true_type {};
    template <class T>
    struct IsPointer : std::false_type {};
    template <class T>
    struct IsPointer<std::unique_ptr<T>> : std::true_type {};
    template <class T>
    struct IsPointer<std::shared_ptr<T>> : std::true_type {};
    template <class T>
    struct IsOptional : std::false_type {};
    template <class T>
    struct IsOptional<std::optional<T>> : std::true_type {};
    // Smart pointers name their target type element_type, but std::optional has no such member and
    // needs its own specialization. ReadElement strips const from the result, so that a pointer to
    // const can still be filled through a plain local.
    template <class T>
    struct NullableElement {
        using type = typename T::element_type;
    };
    template <class T>
    struct NullableElement<std::optional<T>> {
        using type = T;
    };
    template <class T>
    struct IsMap : std::false_type {};
    template <class K, class V, class C, class A>
    struct IsMap<std::map<K, V, C, A>> : std::true_type {};

    // These types are read from a single text. The same test decides whether FieldReader may fall
    // back to an attribute, so an optional or a list is looked for in child elements only.
    template <class T>
    static constexpr bool kIsText = std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                                    std::is_same_v<T, std::string> || std::is_same_v<T, engine::DateTime>;

    // The visitor given to a record's VisitFields. It keeps references to the element, path and
    // reason of the ReadElement call that made it, and must not outlive that call.
    class FieldReader {
      public:
        FieldReader(const XmlElement& element, const std::string& path, std::string& reason)
            : element_(element), path_(path), reason_(reason) {}

        template <class F>
        void operator()(std::string_view name, F& field) {
            // After one mismatch the remaining members are skipped, which keeps the first reason
            // from being overwritten.
            if (!ok_)
                return;
            const std::string here = path_ + "/" + std::string(name);
            // A child element wins over an attribute of the same name. With neither present, the
            // field is not touched and the read still succeeds.
            if (const XmlElement* child = element_.Child(name)) {
                ok_ = ReadElement(*child, field, here, reason_);
            } else if constexpr (kIsText<F>) {
                if (const std::string* attribute = element_.Attribute(name))
                    ok_ = ReadText(*attribute, field, here, reason_);
            }
        }
        template <class F>
        void ReadOnly(std::string_view, const F&) {}

        bool Ok() const { return ok_; }

      private:
        const XmlElement& element_;
        const std::string& path_;
        std::string& reason_;
        bool ok_ = true;
    };

    template <class T>
    static bool ReadElement(const XmlElement& element, T& value, const std::string& path,
                            std::string& reason) {
        if constexpr (IsOptional<T>::value || IsPointer<T>::value) {
            // Nil is tested before the content, as a nil element has no text to parse and would
            // fail for a number.
            if (element.IsNil()) {
                value.reset();
                return true;
            }
            using Element = std::remove_cv_t<typename NullableElement<T>::type>;
            return ReadNullable<Element>(element, value, path, reason);
        } else if constexpr (kIsText<T>) {
            return ReadText(element.text, value, path, reason);
        } else if constexpr (IsVector<T>::value) {
            // Items gather in a local list that replaces the old one only when all of them fit. An
            // element without children therefore gives an empty list, and a bad item leaves the
            // previous list as it was.
            T items;
            for (std::size_t i = 0; i < element.children.size(); ++i) {
                typename T::value_type item{};
                // The index counts from 0, so the third item of "Root/Items" is reported as
                // "Root/Items[2]". The names of the item elements are not checked.
                if (!ReadElement(element.children[i], item, path + "[" + std::to_string(i) + "]", reason))
                    return false;
                items.push_back(std::move(item));
            }
            value = std::move(items);
            return true;
        } else if constexpr (IsMap<T>::value || std::is_same_v<T, engine::TimeSpan>) {
            return true;  // no XML form
        } else {
            // A type that matches no rule above must be a record; otherwise the build stops here
            // instead of the read failing at run time.
            static_assert(engine::JsonRecord<T>, "this type has no XML form");
            FieldReader reader(element, path, reason);
            value.VisitFields(reader);
            return reader.Ok();
        }
    }

    template <class Element, class N>
    static bool ReadNullable(const XmlElement& element, N& value, const std::string& path,
                             std::string& reason) {
        // The item starts from its defaults, not from what `value` held. Members missing from the
        // XML thus come out as defaults, unlike those of a record held directly, which keep their
        // old values.
        Element item{};
        if (!ReadElement(element, item, path, reason))
            return false;
        if constexpr (IsOptional<N>::value) {
            value = std::move(item);
        } else {
            // A unique_ptr converts to a shared_ptr on assignment, so this line serves both
            // pointer kinds.
            value = std::make_unique<Element>(std::move(item));
        }
        return true;
    }

    template <class T>
    static bool ReadText(const std::string& text, T& value, const std::string& path, std::string& reason) {
        bool ok = true;
        if constexpr (std::is_same_v<T, std::string>) {
            value = text;
        } else if constexpr (std::is_same_v<T, bool>) {
            ok = ParseBool(text, value);
        } else if constexpr (std::is_enum_v<T>) {
            // Enums are read by number, not by name. The inner call has already set the reason
            // when it fails, hence the early return.
            std::underlying_type_t<T> raw{};
            ok = ReadText(text, raw, path, reason);
            if (ok)
                value = static_cast<T>(raw);
            return ok;
        } else if constexpr (std::is_floating_point_v<T>) {
            double raw = 0;
            ok = ParseDouble(text, raw);
            if (ok)
                value = static_cast<T>(raw);
        } else if constexpr (std::is_same_v<T, engine::DateTime>) {
            ok = ParseDateTime(text, value);
        } else if constexpr (std::is_signed_v<T>) {
            std::int64_t raw = 0;
            // Parsing is done in 64 bits and then checked against the member's range: 40000 parses
            // but does not fit a 16-bit signed member, so it fails instead of wrapping.
            ok = ParseSigned(text, raw) && std::in_range<T>(raw);
            if (ok)
                value = static_cast<T>(raw);
        } else {
            std::uint64_t raw = 0;
            ok = ParseUnsigned(text, raw) && std::in_range<T>(raw);
            if (ok)
                value = static_cast<T>(raw);
        }
        if (!ok)
            reason = "the text at " + path + " does not fit its member";
        return ok;
    }

    static bool ParseBool(const std::string& text, bool& out);
    static bool ParseDouble(const std::string& text, double& out);
    static bool ParseSigned(const std::string& text, std::int64_t& out);
    static bool ParseUnsigned(const std::string& text, std::uint64_t& out);
    static bool ParseDateTime(const std::string& text, engine::DateTime& out);
};

}  // namespace Zanth::Helper
