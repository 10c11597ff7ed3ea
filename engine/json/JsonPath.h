#pragma once
// JsonPath: where a reader is inside a document, kept as a chain of stack frames so that nothing is
// built unless an error needs the text ("GotSkins[2]", "content.point.x").

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

struct JsonPath {
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

    const JsonPath* parent = nullptr;
    std::string_view member;
    std::size_t index = kNoIndex;

    static JsonPath Member(const JsonPath* parent, std::string_view name) { return {parent, name, kNoIndex}; }
    static JsonPath Index(const JsonPath* parent, std::size_t i) { return {parent, {}, i}; }

    /// "the top level" for a null path.
    static std::string ToString(const JsonPath* path);
};

}  // namespace engine
