/*
 * Parses XML text with libxml2 and copies the result into a tree of plain XmlElement values. Parse
 * checks the size, lets the library build its document, and has Convert copy it from the root
 * down; the library's document is then freed, so the returned tree holds no pointers into it.
 * Lookups by name scan in document order and return the first match.
 */
#include "profile/XmlElement.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <memory>

namespace Zanth::Helper {
namespace {

std::string AsString(const xmlChar* text) {
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

XmlElement Convert(const xmlNode* node) {
    XmlElement out;
    out.name = AsString(node->name);
    for (const xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next) {
        // The library allocates this string, so it must be released with xmlFree. It can be null
        // for an empty attribute, which AsString turns into "".
        const std::unique_ptr<xmlChar, decltype(xmlFree)> value(
            xmlNodeListGetString(node->doc, attr->children, 1), xmlFree);
        out.attributes.emplace_back(AsString(attr->name), AsString(value.get()));
    }
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            out.children.push_back(Convert(child));
        } else if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            // Text pieces around child elements are joined: <a>x<b>y</b>z</a> gives a the text
            // "xz" and b the text "y". Comments and processing instructions are skipped.
            out.text += AsString(child->content);
        }
    }
    return out;
}

}  // namespace

const XmlElement* XmlElement::Child(std::string_view childName) const {
    const auto it = std::find_if(children.begin(), children.end(),
                                 [&](const XmlElement& c) { return c.name == childName; });
    // The pointer refers into this element's own children and is valid only while that vector is
    // unchanged.
    return it != children.end() ? &*it : nullptr;
}

const std::string* XmlElement::Attribute(std::string_view attributeName) const {
    const auto it = std::find_if(attributes.begin(), attributes.end(),
                                 [&](const auto& a) { return a.first == attributeName; });
    return it != attributes.end() ? &it->second : nullptr;
}

bool XmlElement::IsNil() const {
    // libxml2 keeps a declared prefix apart from the attribute's name, so xsi:nil is found here as
    // "nil".
    const std::string* nil = Attribute("nil");
    return nil != nullptr && *nil == "true";
}

bool XmlElement::IsBlank(std::string_view text) {
    // These four characters are XML's own white space, so text made only of them holds no
    // document.
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::optional<XmlElement> XmlElement::Parse(std::string_view text, std::string* error) {
    if (text.size() > kMaxBytes) {
        if (error)
            *error = "the text is larger than " + std::to_string(kMaxBytes) + " bytes";
        return std::nullopt;
    }
    // No network, no DTD loading, no entity substitution: the text is data, never a reference to more.
    constexpr int kOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, kOptions), &xmlFreeDoc);
    const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    // A failed parse and a document without a root both end here, so callers see a single kind of
    // failure.
    if (root == nullptr) {
        if (error) {
            // The no-error option only silences the library's printing; the last error is still
            // recorded and can be read here.
            const xmlError* last = xmlGetLastError();
            *error = last && last->message ? AsString(reinterpret_cast<const xmlChar*>(last->message))
                                           : std::string("no root element");
            // Library messages usually end in a line break, which would split the caller's log
            // line.
            while (!error->empty() && (error->back() == '\n' || error->back() == ' '))
                error->pop_back();
        }
        return std::nullopt;
    }
    return Convert(root);
}

}  // namespace Zanth::Helper
