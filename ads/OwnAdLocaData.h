#pragma once
// OwnAdLocaData: the banner files kept in the data folder from earlier downloads. A file is named
// after its address's last path segment, which must be a plain name (see PlainName.h).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Zanth::OwnAd {

class OwnAdLocaData {
  public:
    /// The bytes of the kept file for `url`; nothing (with a log line) when it is missing, empty or the
    /// address does not end in a plain name.
    static std::optional<std::vector<std::uint8_t>> GetGifLocByteFromBestGif(const std::string& url);
    /// Removes the kept file for `url` (a file that turned out not to be a GIF); false when none.
    static bool DeleteLocFile(const std::string& url);
    static void ResetForTests() {
        lastBytArr().clear();
        keepFiles = true;
    }

    /// Whether the data folder takes the banner and list files this run (a folder that cannot be
    /// written has been announced once already; nothing is written then, and nothing complains).
    static inline bool keepFiles = true;

  private:
    /// The bytes last read per address.
    static std::map<std::string, std::vector<std::uint8_t>>& lastBytArr();
};

}  // namespace Zanth::OwnAd
