/*
 * Moves GIFs from an address to the screen. LoadGif gets the bytes from disk or the network,
 * PlayGifWithByte passes them to a worker through StartDecode, and OnDecoded caches the result on
 * the main thread and starts the first one. PreloadStep drives this for a whole list, one address
 * at a time, while FixedUpdate advances frames and moves to the next cached GIF. Queue, counters
 * and busy flags are shared by the players, so isAsync and isLoadingCache must be released for
 * later work to proceed.
 */
#include "ads/GIFPlay.h"

#include "ads/Loom.h"
#include "ads/OwnAdLocaData.h"
#include "ads/PlainName.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Image.h"
#include "net/C_WebRequest.h"
#include "net/WebRequestDownloadItem.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace Zanth {

void GIFPlay::ResetClassStateForTests() {
    curPlayGifUrl.clear();
    curRepeatTimes = 0;
    isHadPlaying = false;
    isAsync = false;
    IsHadLoadComplete = false;
    isLoadingCache = false;
    // -1 marks a count not yet set; BestPlayGifFirstLoadAll fills it in only from that value.
    waitToLoadCount = -1;
    asyncDicPool().clear();
}

std::deque<std::pair<std::string, std::vector<std::uint8_t>>>& GIFPlay::asyncDicPool() {
    static std::deque<std::pair<std::string, std::vector<std::uint8_t>>> pool;
    return pool;
}

// Has no effect before PlayGifWithFrames has supplied an animation.
void GIFPlay::Play() {
    if (m_curGifFrames)
        m_bIsPlayer = true;
}

void GIFPlay::Pause() {
    m_bIsPlayer = false;
    StopAllRoutines();
}

void GIFPlay::Stop() {
    Pause();
    FrameIndex = 0;
}

void GIFPlay::OnEnable() {
    // A preload interrupted by hiding the banner carries on where it stopped.
    if (!preload_.empty())
        PreloadStep();
}

void GIFPlay::OnDisable() {
    // Hiding stops this player's routines: a fetch cut short is tried again when it shows.
    preloadWaiting_ = false;
    // A non-empty preloadUrl_ means its load has not reached onFinish. The address returns to the
    // front, which keeps the list order, and waitToLoadCount still includes it. The busy flag has
    // to be released too, or the PreloadStep in OnEnable would wait for a load that no longer
    // runs.
    if (!preloadUrl_.empty()) {
        preload_.push_front(preloadUrl_);
        preloadUrl_.clear();
        isLoadingCache = false;
    }
}

void GIFPlay::PlayGifWithFrames(BestGifCache::Frames frames) {
    if (!frames || frames->frames.empty())
        return;
    m_curGifFrames = std::move(frames);
    FrameCount = static_cast<int>(m_curGifFrames->FrameCount());
    FrameIndex = 0;
    fixTime = 0.0f;
    // The max keeps a zero or negative rate from dividing by zero or giving a negative duration.
    // The default 21 gives about 0.048 s, which replaces the field's initial 0.045.
    m_frameSecond = 1.0f / static_cast<float>(std::max(1, m_frameCount));
    ChangeImage();
    if (m_bAutoPlay)
        Play();
}

void GIFPlay::FixedUpdate() {
    if (!m_bIsPlayer || !m_curGifFrames) {
        fixTime = 0.0f;
        return;
    }
    fixTime += engine::Time::FixedDeltaTime();
    // The small tolerance stops float rounding from holding a frame back one more step. With 0.02
    // s steps and 0.048 s frames, the third step reaches 0.06, advances one frame and carries
    // about 0.012 over. One call advances at most one frame.
    if (fixTime + 1e-6f < m_frameSecond)
        return;
    // Keep the remainder, so the rate holds on average even when the step does not divide the frame.
    fixTime = std::max(0.0f, fixTime - m_frameSecond);
    ++FrameIndex;
    if (FrameIndex >= FrameCount) {
        // The counter is shared, so a player with cycleCache off must not add to it, or it would
        // shorten the banner's run.
        if (cycleCache)
            ++curRepeatTimes;
        if (m_state == 1) {
            FrameIndex = 0;
        } else {
            FrameIndex = FrameCount - 1;
            m_bIsPlayer = false;
        }
        // With loopTimes 2, the end of the second play lands here. The return matters:
        // RepeatBestPlayGif has already drawn the next GIF's first frame if it was cached, and
        // otherwise there is nothing new to draw yet.
        if (cycleCache && curRepeatTimes >= loopTimes) {
            curRepeatTimes = 0;
            RepeatBestPlayGif();
            return;
        }
    }
    ChangeImage();
}

float GIFPlay::ChangeImage() {
    // An index outside the animation draws nothing and reports a delay of 0.
    if (!m_curGifFrames || FrameIndex < 0 || FrameIndex >= FrameCount)
        return 0.0f;
    const engine::GifAnimation& gif = *m_curGifFrames;
    const engine::GifFrame& frame = gif.frames[static_cast<std::size_t>(FrameIndex)];
    // The sprite is reused while the size matches, so an ordinary frame change only overwrites
    // pixels; a GIF of another size gets a new surface.
    const bool sameSize = frameSprite_ && frameSprite_->surface() &&
                          frameSprite_->surface()->w == gif.width && frameSprite_->surface()->h == gif.height;
    if (!sameSize) {
        engine::SurfacePtr surface(
            SDL_CreateRGBSurfaceWithFormat(0, gif.width, gif.height, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!surface) {
            engine::Log::Error("banner frame surface: {}", SDL_GetError());
            return 0.0f;
        }
        frameSprite_ = engine::Sprite::FromSurface(std::move(surface), "gif-banner");
        if (!frameSprite_)
            return 0.0f;
    }
    SDL_Surface* target = frameSprite_->surface();
    SDL_LockSurface(target);
    const std::size_t rowBytes = static_cast<std::size_t>(gif.width) * 4;
    // Copied row by row because SDL may pad surface rows: pitch can exceed width * 4, while the
    // decoded rows are packed with no gap.
    for (int y = 0; y < gif.height; ++y)
        std::memcpy(
            static_cast<std::uint8_t*>(target->pixels) + static_cast<std::ptrdiff_t>(y) * target->pitch,
            frame.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(gif.width),
            rowBytes);
    SDL_UnlockSurface(target);
    // The pixels were changed in place, so the sprite has to be told.
    frameSprite_->MarkPixelsChanged();

    // m_RawImage being set selects image drawing even when the target is m_Image; if that chosen
    // target is null, nothing is shown.
    if (m_RawImage) {
        engine::Image* image = m_bisPlaySelfGIF ? m_Image : m_RawImage;
        if (image)
            image->sprite = frameSprite_;
    } else if (m_renderer) {
        m_renderer->sprite = frameSprite_;
    }
    return static_cast<float>(frame.delayMs) / 1000.0f;
}

void GIFPlay::BestPlayGif(const std::string& url) {
    if (url.empty())
        return;
    // A cached GIF starts within this call. Otherwise a load begins, without an onFinish, so it
    // does not touch the preload count.
    if (auto frames = BestGifCache::Instance().GetFramesFromCache(url)) {
        PlayGifWithFrames(std::move(frames));
        return;
    }
    if (gameObject().activeInHierarchy())
        StartRoutine(LoadGif(url, nullptr));
}

void GIFPlay::RepeatBestPlayGif() {
    FrameIndex = 0;
    m_bIsPlayer = false;
    // Uses the shared current address to find its successor, and stores the result so the
    // following switch continues from there.
    curPlayGifUrl = BestGifCache::Instance().GetNextGifUrl(curPlayGifUrl);
    if (onShowGif)
        onShowGif(curPlayGifUrl);
    BestPlayGif(curPlayGifUrl);
}

void GIFPlay::BestPlayGifFirstLoadAll(std::vector<std::string> urlArr) {
    // Only the first list sets the count; a later call replaces the queue but keeps the number
    // still outstanding.
    if (waitToLoadCount == -1)
        waitToLoadCount = static_cast<int>(urlArr.size());
    preload_.assign(urlArr.begin(), urlArr.end());
    PreloadStep();
}

// Runs until it has to wait or the list is done. For two addresses with the first cached, the
// count goes from 2 to 1 and the loop starts loading the second; that load's callback brings it to
// 0 and calls back in, which sets IsHadLoadComplete.
void GIFPlay::PreloadStep() {
    for (;;) {
        if (waitToLoadCount < 1 || preload_.empty()) {
            IsHadLoadComplete = true;
            preload_.clear();
            return;
        }
        // Some load already holds the shared flag, so this player looks again later.
        // preloadWaiting_ keeps repeated calls from piling up several waiting routines.
        if (isLoadingCache) {
            if (!preloadWaiting_ && gameObject().activeInHierarchy())
                StartRoutine(PreloadLater());
            return;
        }
        const std::string url = preload_.front();
        if (BestGifCache::Instance().IsContainsFrames(url)) {
            --waitToLoadCount;
            preload_.pop_front();
            isLoadingCache = false;
            continue;
        }
        // A hidden banner runs no routines; OnEnable picks the preload up again.
        if (!gameObject().activeInHierarchy())
            return;
        // All of this is set before the routine starts, because LoadGif can call onFinish before
        // its first wait, when the address has no plain file name. Setting it afterwards could
        // then overwrite what the callback cleared.
        isLoadingCache = true;
        preload_.pop_front();
        preloadUrl_ = url;
        StartRoutine(LoadGif(url, [this] {
            preloadUrl_.clear();
            --waitToLoadCount;
            isLoadingCache = false;
            PreloadStep();
        }));
        return;
    }
}

// OnDisable also clears preloadWaiting_, since a routine stopped during the wait never reaches the
// line that does so.
engine::Routine GIFPlay::PreloadLater() {
    preloadWaiting_ = true;
    co_await engine::WaitSeconds{2.0f};
    preloadWaiting_ = false;
    PreloadStep();
}

// The parameters are taken by value because the coroutine outlives the call that started it. A
// failed download still calls onFinish, so one bad address does not hold up the rest of the list.
engine::Routine GIFPlay::LoadGif(std::string url, std::function<void()> onFinish) {
    if (url.empty()) {
        engine::Log::Error("URL is nothing.");
        isLoadingCache = false;
        co_return;
    }
    const std::optional<std::string> fileName = OwnAd::PlainFileNameOfUrl(url);
    if (!fileName) {
        engine::Log::Error("{} does not end in a plain file name; the banner is skipped", url);
        if (onFinish)
            onFinish();
        co_return;
    }
    co_await engine::EndOfFrame{};
    std::optional<std::vector<std::uint8_t>> local = OwnAd::OwnAdLocaData::GetGifLocByteFromBestGif(url);
    co_await engine::EndOfFrame{};
    if (local) {
        PlayGifWithByte(url, std::move(*local));
        // onFinish follows one second after the bytes are handed over, whether or not their decode
        // has ended.
        co_await engine::WaitSeconds{1.0f};
        if (onFinish)
            onFinish();
        co_return;
    }
    co_await engine::EndOfFrame{};
    struct Download {
        bool done = false;
        std::optional<std::vector<std::uint8_t>> bytes;
    };
    // Shared with the callbacks, which may arrive after this routine has been stopped and its
    // frame destroyed.
    auto state = std::make_shared<Download>();
    std::shared_ptr<Net::WebRequestDownloadItem> item;
    // With keepFiles the download is given the data folder and file name; otherwise the bytes are
    // only held in memory.
    if (OwnAd::OwnAdLocaData::keepFiles) {
        item =
            std::make_shared<Net::WebRequestDownloadItem>(url, engine::DataFolder::Get().string(), *fileName);
        item->StartDownload(
            Net::DownloadItem::BytesCallback([state](const std::optional<std::vector<std::uint8_t>>& bytes) {
                state->bytes = bytes;
                state->done = true;
            }));
    } else {
        Net::C_WebRequest::Instance().Get(url, [state](engine::WebRequest& request) {
            if (!request.isNetworkError())
                state->bytes.emplace(request.bytes().begin(), request.bytes().end());
            // Set on errors as well, or the wait below would never end.
            state->done = true;
        });
    }
    // The raw pointer is enough here: the routine's own state outlives the wait.
    auto finished = [s = state.get()] { return s->done; };
    co_await engine::WaitUntil(finished);
    if (state->bytes && !state->bytes->empty())
        PlayGifWithByte(url, std::move(*state->bytes));
    else
        engine::Log::Error("web result byt is null   url : {}", url);
    if (onFinish)
        onFinish();
}

void GIFPlay::PlayGifWithByte(const std::string& url, std::vector<std::uint8_t> bytes) {
    if (bytes.empty())
        return;
    auto& pool = asyncDicPool();
    // Only one decode runs at a time. Further bytes are parked, and a second copy for an address
    // already parked is dropped.
    if (isAsync) {
        const bool parked =
            std::any_of(pool.begin(), pool.end(), [&](const auto& entry) { return entry.first == url; });
        if (!parked)
            pool.emplace_back(url, std::move(bytes));
        return;
    }
    isAsync = true;
    StartDecode(this, url, std::move(bytes));
}

// Static with a weak reference, so a decode can outlive its player: the result still reaches the
// cache and the queue still moves on. Only the inner function, back on the main thread, touches
// shared state.
void GIFPlay::StartDecode(engine::WeakRef<GIFPlay> owner, std::string url, std::vector<std::uint8_t> bytes) {
    Loom::Current().RunAsync([owner, url = std::move(url), bytes = std::move(bytes)] {
        engine::GifDecodeResult result = engine::GifDecoder::Decode(bytes);
        Loom::Current().QueueOnMainThread([owner, url, result = std::move(result)] {
            OnDecoded(owner, url, result.animation, result.error);
        });
    });
}

void GIFPlay::OnDecoded(engine::WeakRef<GIFPlay> owner, const std::string& url,
                        const BestGifCache::Frames& frames, const std::string& why) {
    if (frames) {
        BestGifCache::Instance().AddCache(url, frames);
    } else {
        engine::Log::Error("非gif格式：{}", url);
        engine::Log::Debug("{}: {}", url, why);
        // A kept file that is not a GIF (an error page saved by an earlier download) would fail the
        // same way in every later run; removing it lets a later run download the banner again.
        if (OwnAd::OwnAdLocaData::keepFiles)
            OwnAd::OwnAdLocaData::DeleteLocFile(url);
    }
    auto& pool = asyncDicPool();
    // Bytes for the same address may have been parked during its decode; they are dropped, whether
    // it succeeded or failed.
    std::erase_if(pool, [&](const auto& entry) { return entry.first == url; });
    // isAsync stays true from one decode to the next. With B and C parked behind A, B starts when
    // A ends, then C, and only after C is the flag cleared.
    if (!pool.empty()) {
        auto next = std::move(pool.front());
        pool.pop_front();
        StartDecode(owner, std::move(next.first), std::move(next.second));
    } else {
        isAsync = false;
    }
    GIFPlay* player = owner.Get();
    // Only the first success starts playback here; later GIFs are just cached and get their turn
    // through RepeatBestPlayGif.
    if (frames && !isHadPlaying && player) {
        isHadPlaying = true;
        curPlayGifUrl = url;
        if (player->onShowGif)
            player->onShowGif(url);
        player->PlayGifWithFrames(frames);
    }
}

}  // namespace Zanth
