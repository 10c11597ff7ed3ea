/*
 * Recognises PostgreSQL URLs by their scheme and masks the password in them, first before the host
 * and then in the query, while other database names come back unchanged.
 */
#include "service/DatabaseUrl.h"

#include <algorithm>

namespace service {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool DatabaseUrl::IsPostgres(std::string_view database) {
    return StartsWith(database, "postgresql://") || StartsWith(database, "postgres://");
}

std::string DatabaseUrl::Redacted(std::string_view database) {
    if (!IsPostgres(database))
        return std::string(database);
    std::string shown(database);
    // user:password@host — the authority ends at the first '/', '?' or '#' after the scheme.
    const std::size_t start = shown.find("://") + 3;
    const std::size_t end = std::min(shown.find_first_of("/?#", start), shown.size());
    const std::size_t at = shown.rfind('@', end);
    if (at != std::string::npos && at >= start) {
        const std::size_t colon = shown.find(':', start);
        if (colon != std::string::npos && colon < at)
            shown.replace(colon + 1, at - colon - 1, "***");
    }
    // ...?password=secret&...
    const std::size_t query = shown.find('?');
    // Here pos stands on '?' or '&', so the key matches only at the start of a parameter.
    for (std::size_t pos = query; pos != std::string::npos && pos < shown.size();
         pos = shown.find('&', pos + 1)) {
        constexpr std::string_view kKey = "password=";
        if (shown.compare(pos + 1, kKey.size(), kKey) == 0) {
            const std::size_t value = pos + 1 + kKey.size();
            const std::size_t valueEnd = std::min(shown.find_first_of("&#", value), shown.size());
            shown.replace(value, valueEnd - value, "***");
        }
    }
    return shown;
}

}  // namespace service
