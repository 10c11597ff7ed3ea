/*
 * Keeps each animation in a map for lookup by address and its address in a list for decoding
 * order. AddCache fills both together, and the index and next-address lookups rely on the two
 * matching.
 */
#include "ads/BestGifCache.h"

#include "engine/core/Log.h"
#include "shell/Singleton.h"

#include <algorithm>

namespace Zanth {

BestGifCache& BestGifCache::Instance() {
    return Singleton<BestGifCache>::Instance();
}

void BestGifCache::ResetForTests() {
    Singleton<BestGifCache>::ResetForTests();
}

void BestGifCache::AddCache(const std::string& url, Frames frames) {
    // The first animation for an address wins. Skipping repeats also keeps the list free of
    // duplicates, which would trap GetNextGifUrl at the first match.
    if (!frames || frames->frames.empty() || gifCache_.contains(url))
        return;
    gifCache_.emplace(url, std::move(frames));
    allUrl_.push_back(url);
}

BestGifCache::Frames BestGifCache::GetFramesFromCache(const std::string& url) const {
    const auto it = gifCache_.find(url);
    return it == gifCache_.end() ? nullptr : it->second;
}

BestGifCache::Frames BestGifCache::GetFramesAt(std::size_t index) const {
    return index < allUrl_.size() ? GetFramesFromCache(allUrl_[index]) : nullptr;
}

std::string BestGifCache::GetUrlAt(std::size_t index) const {
    return index < allUrl_.size() ? allUrl_[index] : std::string();
}

bool BestGifCache::IsContainsFrames(const std::string& url) const {
    return gifCache_.contains(url);
}

std::string BestGifCache::GetNextGifUrl(const std::string& curUrl) const {
    if (allUrl_.size() < 2)
        return curUrl;
    const auto it = std::find(allUrl_.begin(), allUrl_.end(), curUrl);
    // The last address and an unknown one both lead to the first: with A and B cached, A gives B,
    // and B gives A.
    if (it == allUrl_.end() || it + 1 == allUrl_.end())
        return allUrl_.front();
    return *(it + 1);
}

void BestGifCache::LogAllFrameCount() const {
    // The lookup cannot throw, since every listed address has its map entry.
    for (const std::string& url : allUrl_)
        engine::Log::Info("{} frames: {}", url, gifCache_.at(url)->FrameCount());
}

}  // namespace Zanth
