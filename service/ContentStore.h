#pragma once
// ContentStore: the data a studio edits by hand, read fresh on every request so edits apply at once.
//   adconfig/<package>/<versionCode>.json, adconfig/<package>/default.json, adconfig/default.json:
//     the ad-network configuration, first file found wins;
//   games.json: the promoted games and which package promotes which of them.
// Answers are re-serialised with exactly the wire members, so a typo in a file cannot change the
// shape the game reads. Each file is checked as it is read against what the game can use: every
// network and loading-mode name known, the names the game needs present (the default network, each
// flow's network and placement key, each game's package), no white space in the ad configuration
// (the game strips it from the whole text). A file that fails is refused with one error line per
// edit, and the last good version of that file read by this service is served instead, or, when
// there is none, the answer is "broken".

#include <functional>
#include <map>
#include <mutex>
#include <optional>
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

    /// Checks every content file now, so a refused one is reported when the service starts.
    void CheckAll() const;
    /// The ad configuration for a package (validated by the caller) and version code.
    Answer AdConfig(std::string_view package, std::string_view versionCode) const;
    /// The games `package` promotes, never itself; "{files}" in a text becomes `filesBaseUrl`.
    /// An empty list answers exactly "[]".
    Answer GameList(std::string_view package, std::string_view filesBaseUrl) const;

  private:
    /// The text of the file at `path` when `check` accepts it, else the last text it accepted (the
    /// refusal logged); nothing when the file does not exist. Throws when refused with nothing kept.
    std::optional<std::string> Load(const std::string& path, const char* what,
                                    const std::function<void(const std::string&)>& check) const;

    std::string contentDir_;
    std::vector<std::string> adNetworks_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, std::string> lastGood_;     // path -> last accepted text
    mutable std::map<std::string, std::string> lastRefused_;  // path -> last refused text (logged)
};

}  // namespace service
