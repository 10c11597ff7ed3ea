#pragma once
// ContentStore: the data a studio edits by hand, read fresh on every request so edits apply at once.
//   adconfig/<package>/<versionCode>.json, adconfig/<package>/default.json, adconfig/default.json:
//     the ad-network configuration, first file found wins;
//   games.json: the promoted games and which package promotes which of them.
// Answers are re-serialised with exactly the wire members, so a typo in a file cannot change the
// shape the game reads; a file that does not fit is logged and answered as broken.

#include <string>
#include <string_view>
#include <vector>

namespace service {

class ContentStore {
  public:
    enum class Status { Ok, NotFound, Broken };
    struct Answer {
        Status status = Status::NotFound;
        std::string body;  // JSON text when Ok
    };

    ContentStore(std::string contentDir, std::vector<std::string> adNetworks);

    /// The ad configuration for a package (validated by the caller) and version code.
    Answer AdConfig(std::string_view package, std::string_view versionCode) const;
    /// The games `package` promotes, never itself; "{files}" in a text becomes `filesBaseUrl`.
    /// An empty list answers exactly "[]".
    Answer GameList(std::string_view package, std::string_view filesBaseUrl) const;

  private:
    std::string contentDir_;
    std::vector<std::string> adNetworks_;
};

}  // namespace service
