#pragma once
// BestGifCache: the decoded banner animations of the run, by GIF address, in the order they were
// decoded. Entries are never removed during a run, so an animation handed out stays valid; the
// cache is filled and read on the main thread only.

#include "engine/render/GifDecoder.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zanth {

class BestGifCache {
  public:
    using Frames = std::shared_ptr<const engine::GifAnimation>;

    static BestGifCache& Instance();
    static void ResetForTests();

    /// Keeps `frames` under `url`; a known address or empty frames are ignored.
    void AddCache(const std::string& url, Frames frames);
    /// The animation decoded from `url`, or null.
    Frames GetFramesFromCache(const std::string& url) const;
    /// The index-th animation in decoding order, or null past the end.
    Frames GetFramesAt(std::size_t index) const;
    /// The index-th address in decoding order, or "" past the end.
    std::string GetUrlAt(std::size_t index) const;
    bool IsContainsFrames(const std::string& url) const;
    int GetCacheCount() const { return static_cast<int>(allUrl_.size()); }
    /// The address after `curUrl`, wrapping to the first; `curUrl` itself with fewer than two entries.
    std::string GetNextGifUrl(const std::string& curUrl) const;
    /// Logs each cached animation's frame count.
    void LogAllFrameCount() const;

  private:
    std::map<std::string, Frames> gifCache_;
    std::vector<std::string> allUrl_;
};

}  // namespace Zanth
