/*
 * Drives a banner player through fetching, decoding, caching and timed playback of GIFs served by
 * the fixture's loopback host. A test fills `files` or the data folder, builds a banner with
 * MakeBanner, hands it addresses, bytes or frames, and steps the scene until the wanted state is
 * reached. Progress is read from GIFPlay's static members and the shared BestGifCache, which the
 * fixture resets before and after each test. Scene time advances in fixed steps of 0.02 s, so
 * playback is checked by counting steps.
 */
#include "ads/GIFPlay.h"

#include "OwnAdFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Zanth::BestGifCache;
using Zanth::GIFPlay;

class GIFPlayTest : public testsupport::OwnAdFixture {
  protected:
    // The image has to be assigned to m_RawImage by hand, since no scene data is loaded to do it.
    // The onShowGif callback is set before a test starts loading, so `shown` can record the first
    // banner too.
    GIFPlay& MakeBanner() {
        engine::Canvas& canvas = engine::Canvas::Create(*scene, "Canvas");
        engine::RectTransform& rect = engine::RectTransform::Create(*scene, "banner", &canvas.gameObject());
        image = &rect.gameObject().AddComponent<engine::Image>();
        GIFPlay& gif = rect.gameObject().AddComponent<GIFPlay>();
        gif.m_RawImage = image;
        gif.onShowGif = [this](const std::string& url) { shown.push_back(url); };
        return gif;
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the caller goes on. Binary mode keeps newline translation away from the GIF
    // bytes.
    static void WriteLocal(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    engine::Image* image = nullptr;
    std::vector<std::string> shown;
};

// Three banners decode in order, a missing one (an error page) and one with an unsafe name are
// skipped; the first decoded plays at once; each plays twice, then the next follows, wrapping.
TEST_F(GIFPlayTest, PreloadsCachesAndCyclesThroughTheDecodedBanners) {
    // Each banner has its own frame count, so FrameCount later tells which file a cache entry came
    // from.
    files = {{"a.gif", testsupport::BannerGif(2)},
             {"b.gif", testsupport::BannerGif(3)},
             {"c.gif", testsupport::BannerGif(4)}};
    engine::LogCapture log;
    GIFPlay& gif = MakeBanner();
    gif.m_frameCount = 50;  // one frame per fixed step
    // "%2F" is an encoded slash, so the fourth name stands for x/../evil.gif, a path instead of a
    // plain file name.
    gif.BestPlayGifFirstLoadAll({FileUrl("a.gif"), FileUrl("gone.gif"), FileUrl("b.gif"),
                                 FileUrl("x%2F..%2Fevil.gif"), FileUrl("c.gif")});
    // RunUntil gives up after 20 seconds without failing by itself; the checks after it are what
    // report a hang.
    RunUntil([&] { return GIFPlay::isHadPlaying; });
    EXPECT_EQ(GIFPlay::curPlayGifUrl, FileUrl("a.gif"));
    EXPECT_TRUE(gif.IsPlayer());
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->pixelSize(), glm::vec2(8, 4));

    RunUntil([] { return GIFPlay::IsHadLoadComplete; });
    RunIdle();
    BestGifCache& cache = BestGifCache::Instance();
    ASSERT_EQ(cache.GetCacheCount(), 3);
    EXPECT_EQ(cache.GetUrlAt(0), FileUrl("a.gif"));
    EXPECT_EQ(cache.GetUrlAt(1), FileUrl("b.gif"));
    EXPECT_EQ(cache.GetUrlAt(2), FileUrl("c.gif"));
    EXPECT_EQ(cache.GetFramesFromCache(FileUrl("c.gif"))->FrameCount(), 4u);
    EXPECT_FALSE(cache.IsContainsFrames(FileUrl("gone.gif")));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "非gif格式：" + FileUrl("gone.gif")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "gone.gif")) << "the saved error page is removed";
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "b.gif"));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find("evil"), std::string::npos) << entry.path();
    EXPECT_EQ(server.requests.load(), 4) << "the unsafe name is never fetched";

    // Let the banner run through all three twice over from a fresh start of a.
    shown.clear();
    GIFPlay::curPlayGifUrl = FileUrl("a.gif");
    GIFPlay::curRepeatTimes = 0;
    gif.RepeatBestPlayGif();  // b
    // At one frame per step a banner lasts twice its frame count: b 6 steps, c 8 and a 4, 18
    // together. The 3 extra steps end inside b's second turn of 6, so `shown` gains exactly one
    // more entry.
    for (int i = 0; i < 2 * (3 + 4 + 2) + 3; ++i)
        Step(1, 0.02);
    const std::vector<std::string> expected{FileUrl("b.gif"), FileUrl("c.gif"), FileUrl("a.gif"),
                                            FileUrl("b.gif")};
    EXPECT_EQ(shown, expected);
}

TEST_F(GIFPlayTest, AKeptFileIsUsedAndALoneBannerKeepsLooping) {
    // The banner is put in the data folder but not in `files`, so the host could only answer 404.
    WriteLocal(folder.Path() / "solo.gif", testsupport::BannerGif(3));
    GIFPlay& gif = MakeBanner();
    gif.m_frameCount = 50;
    gif.BestPlayGifFirstLoadAll({FileUrl("solo.gif")});
    RunUntil([] { return GIFPlay::IsHadLoadComplete; });
    RunIdle();
    EXPECT_EQ(server.requests.load(), 0);
    ASSERT_EQ(BestGifCache::Instance().GetCacheCount(), 1);
    shown.clear();
    // Three frames played twice take 6 steps, so 18 steps hold three restarts wherever in the loop
    // the count begins. Each restart reports the same address again.
    for (int i = 0; i < 3 * 2 * 3; ++i)
        Step(1, 0.02);
    EXPECT_EQ(shown, std::vector<std::string>(3, FileUrl("solo.gif")));
    EXPECT_TRUE(gif.IsPlayer());
}

TEST_F(GIFPlayTest, WithoutAWritableDataFolderBannersAreFetchedIntoMemoryOnly) {
    files = {{"m.gif", testsupport::BannerGif(2)}};
    Zanth::OwnAd::OwnAdLocaData::keepFiles = false;
    engine::LogCapture log;
    GIFPlay& gif = MakeBanner();
    gif.BestPlayGifFirstLoadAll({FileUrl("m.gif")});
    RunUntil([] { return GIFPlay::IsHadLoadComplete; });
    RunIdle();
    EXPECT_EQ(BestGifCache::Instance().GetCacheCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "m.gif"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(GIFPlayTest, HidingTheBannerMidFetchResumesThePreloadWhenItShows) {
    files = {{"a.gif", testsupport::BannerGif(2)}, {"b.gif", testsupport::BannerGif(3)}};
    GIFPlay& gif = MakeBanner();
    gif.BestPlayGifFirstLoadAll({FileUrl("a.gif"), FileUrl("b.gif")});
    // The preload must already be running here, or the next line would hide an idle banner and
    // prove nothing.
    ASSERT_TRUE(GIFPlay::isLoadingCache);
    gif.gameObject().SetActive(false);
    // An unpaused preload of two small files would finish well within these steps, so the flag
    // still being false shows that hiding stopped it.
    StepSeconds(3.0, 0.02);
    RunIdle();
    EXPECT_FALSE(GIFPlay::IsHadLoadComplete);
    gif.gameObject().SetActive(true);
    RunUntil([] { return GIFPlay::IsHadLoadComplete; });
    RunIdle();
    EXPECT_EQ(BestGifCache::Instance().GetCacheCount(), 2);
}

// The rate is m_frameCount frames a second on average, whatever the file's own delays (1 s here).
TEST_F(GIFPlayTest, PlaysAtItsOwnRateNotTheFileDelays) {
    GIFPlay& gif = MakeBanner();
    gif.cycleCache = false;
    // With 60 frames, one second at the highest rate of 50 does not wrap FrameIndex back to the
    // start.
    auto frames = engine::GifDecoder::Decode(testsupport::BannerGif(60, 100)).animation;
    ASSERT_TRUE(frames);
    // At 20 frames a second a frame lasts 2.5 steps. Rounding every frame up to 3 steps would
    // reach only about 16 frames in 50 steps, which the tolerance of 1 rejects.
    for (int rate : {20, 21, 50}) {
        gif.m_frameCount = rate;
        gif.PlayGifWithFrames(frames);
        for (int i = 0; i < 50; ++i)  // one second of fixed steps
            Step(1, 0.02);
        EXPECT_NEAR(gif.FrameIndex, rate, 1) << rate << " frames a second";
        EXPECT_NEAR(gif.ChangeImage(), 1.0f, 1e-6f);
    }
}

TEST_F(GIFPlayTest, OneDecodeAtATimeAndEachAddressParkedOnce) {
    GIFPlay& gif = MakeBanner();
    const auto bytes = testsupport::BannerGif(2);
    gif.PlayGifWithByte("mem://one.gif", bytes);
    EXPECT_TRUE(GIFPlay::isAsync);
    // The first decode is still in progress, so these calls are parked by address. The second
    // "two.gif" differs in frame count to show which bytes were kept, and the empty "three.gif"
    // must leave no cache entry.
    gif.PlayGifWithByte("mem://two.gif", bytes);
    gif.PlayGifWithByte("mem://two.gif", testsupport::BannerGif(5));
    gif.PlayGifWithByte("mem://three.gif", {});
    RunIdle();
    BestGifCache& cache = BestGifCache::Instance();
    ASSERT_EQ(cache.GetCacheCount(), 2);
    EXPECT_EQ(cache.GetFramesFromCache("mem://two.gif")->FrameCount(), 2u) << "the first bytes parked win";
    EXPECT_FALSE(GIFPlay::isAsync);
    EXPECT_EQ(GIFPlay::curPlayGifUrl, "mem://one.gif");
}

}  // namespace
