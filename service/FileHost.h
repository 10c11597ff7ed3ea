#pragma once
// FileHost: maps a request path below /files/ to a regular file inside one folder. A path passes only
// when every segment is a plain name (letters, digits, '.', '_', '-', not starting with '.'), and the
// resolved file, symbolic links followed, still lies inside the folder. Folders are never listed.

#include <optional>
#include <string>
#include <string_view>

namespace service {

class FileHost {
  public:
    explicit FileHost(std::string root);

    /// The file for a relative path such as "icons/a.png", or nothing when refused or missing.
    std::optional<std::string> Resolve(std::string_view relative) const;
    /// The content type for a file name's extension.
    static std::string ContentType(std::string_view fileName);
    /// True when a relative path is made only of plain name segments.
    static bool IsPlainPath(std::string_view relative);

  private:
    std::string root_;
};

}  // namespace service
