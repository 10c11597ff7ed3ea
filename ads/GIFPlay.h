#pragma once
// GIFPlay: plays a decoded GIF on an image (or a sprite renderer) at a fixed rate of m_frameCount
// frames per second, whatever the file's own delays. The banner's player also fetches, decodes and
// cycles: GIF bytes go to a worker for decoding one file at a time, results come back on the main
// thread into BestGifCache, the first decoded GIF starts playing at once, and after loopTimes complete
// plays the next cached GIF follows. A player that only shows one animation (an overlay) sets
// cycleCache false and loops it.
// Class-wide state (touched on the main thread only): curPlayGifUrl, curRepeatTimes, isHadPlaying,
// isAsync, IsHadLoadComplete (every GIF of the game list has been tried), isLoadingCache,
// waitToLoadCount.

#include "ads/BestGifCache.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Image;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace Zanth {

class GIFPlay : public engine::Component {
  public:
    engine::Image* m_RawImage = nullptr;
    /// Used when there is no m_RawImage.
    engine::SpriteRenderer* m_renderer = nullptr;
    /// Draw on m_Image (the second display spot) instead of m_RawImage.
    bool m_bisPlaySelfGIF = false;
    engine::Image* m_Image = nullptr;
    bool m_bAutoPlay = true;
    /// 1 loops, 0 plays once and stops.
    int m_state = 1;
    int m_frameCount = 21;
    float m_frameSecond = 0.045f;
    int loopTimes = 2;
    /// Moves on to the next cached GIF after loopTimes plays (the banner); false keeps looping.
    bool cycleCache = true;
    int FrameIndex = 0;
    int FrameCount = 0;
    /// Called with the address whenever the banner puts a GIF on screen (its texts follow it).
    std::function<void(const std::string&)> onShowGif;

    static inline std::string curPlayGifUrl;
    static inline int curRepeatTimes = 0;
    static inline bool isHadPlaying = false;
    static inline bool isAsync = false;
    static inline bool IsHadLoadComplete = false;
    static inline bool isLoadingCache = false;
    static inline int waitToLoadCount = -1;
    static void ResetClassStateForTests();

    void Play();
    /// Stops playing and every load this player runs.
    void Pause();
    /// Pause, back to the first frame.
    void Stop();
    bool IsPlayer() const { return m_bIsPlayer; }

    void BestPlayGif(const std::string& url);
    void RepeatBestPlayGif();
    /// Fetches and decodes the addresses one after another, filling the cache.
    void BestPlayGifFirstLoadAll(std::vector<std::string> urlArr);
    /// Queues `bytes` for decoding (one decode at a time; later ones wait, once per address).
    void PlayGifWithByte(const std::string& url, std::vector<std::uint8_t> bytes);
    void PlayGifWithFrames(BestGifCache::Frames frames);
    /// Shows the frame at FrameIndex; returns the file's own delay for it in seconds (not used for
    /// timing).
    float ChangeImage();

    /// The animation playing, or null.
    const BestGifCache::Frames& CurrentFrames() const { return m_curGifFrames; }

    void FixedUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine LoadGif(std::string url, std::function<void()> onFinish);
    engine::Routine PreloadLater();
    void PreloadStep();
    static void StartDecode(engine::WeakRef<GIFPlay> owner, std::string url, std::vector<std::uint8_t> bytes);
    static void OnDecoded(engine::WeakRef<GIFPlay> owner, const std::string& url,
                          const BestGifCache::Frames& frames, const std::string& why);
    /// Bytes waiting for the running decode to finish, in arrival order.
    static std::deque<std::pair<std::string, std::vector<std::uint8_t>>>& asyncDicPool();

    bool m_bIsPlayer = false;
    float fixTime = 0.0f;
    BestGifCache::Frames m_curGifFrames;
    std::shared_ptr<engine::Sprite> frameSprite_;
    std::deque<std::string> preload_;
    /// The preload address being fetched, put back when the banner is hidden meanwhile.
    std::string preloadUrl_;
    bool preloadWaiting_ = false;
};

}  // namespace Zanth
