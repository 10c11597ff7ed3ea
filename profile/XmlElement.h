#pragma once
// XmlElement: one element of a parsed XML document: its name, its own text, attributes and child
// elements. Parse refuses malformed text, never loads anything from the network or the file system
// and does not expand entities the document declares itself.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Zanth::Helper {

struct XmlElement {
    static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;

    std::string name;  // without namespace prefix
    std::string text;  // the text and CDATA directly inside the element
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlElement> children;

    /// The first child element with this name, or nullptr.
    const XmlElement* Child(std::string_view childName) const;
    /// The attribute with this name (without prefix), or nullptr.
    const std::string* Attribute(std::string_view attributeName) const;
    /// True for xsi:nil="true".
    bool IsNil() const;

    /// True when `text` holds only white space.
    static bool IsBlank(std::string_view text);
    /// The root element of `text`; nothing (with the reason in `error`) for malformed or oversized text.
    static std::optional<XmlElement> Parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace Zanth::Helper
