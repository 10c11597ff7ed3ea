/*
 * Decides which server-supplied names are plain enough to become file names or complete a store
 * address.
 */
#include "ads/PlainName.h"

namespace Zanth::OwnAd {
namespace {

bool IsNameChar(char c) {
    // Explicit ASCII ranges keep the result independent of the locale.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

}  // namespace

bool IsPlainName(std::string_view name) {
    if (name.empty() || name.front() == '.' || name.size() > 255)
        return false;
    for (char c : name)
        if (!IsNameChar(c))
            return false;
    return true;
}

std::optional<std::string> PlainFileNameOfUrl(std::string_view url) {
    // The query is cut first because it may contain slashes: "a/b.gif?x=c/d" gives "b.gif".
    const std::size_t end = url.find_first_of("?#");
    std::string_view path = url.substr(0, end);
    const std::size_t slash = path.find_last_of('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (!IsPlainName(last))
        return std::nullopt;
    return std::string(last);
}

bool IsPackageId(std::string_view id) {
    // "com.game" passes; "game", "game." and "com..game" do not.
    if (!IsPlainName(id) || id.back() == '.' || id.find("..") != std::string_view::npos)
        return false;
    return id.find('.') != std::string_view::npos;
}

}  // namespace Zanth::OwnAd
