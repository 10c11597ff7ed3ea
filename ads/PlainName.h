#pragma once
// PlainName: the file and package names that arrive from a server (the last segment of a banner or
// icon address, a game's package id) become file names in our folders, so only plain names are
// accepted: letters, digits, '.', '_' and '-', not starting with '.'. Anything else ("..", "a%2Fb",
// ".x", a slash) is refused by the callers with a log line.

#include <optional>
#include <string>
#include <string_view>

namespace Zanth::OwnAd {

bool IsPlainName(std::string_view name);

/// The last path segment of `url` (query and fragment left out) when it is a plain name.
std::optional<std::string> PlainFileNameOfUrl(std::string_view url);

/// A package id as stores use it: plain, with at least two dot-separated parts, none empty.
bool IsPackageId(std::string_view id);

}  // namespace Zanth::OwnAd
