// Sprites from files and memory, the texture cache's size ladder, and bad image input.
#include "engine/core/Log.h"
#include "engine/render/ImageLocator.h"
#include "engine/render/SpriteAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/RenderFixture.h"

#include <SDL_image.h>

namespace {

using engine::Sprite;
using engine::SpriteCache;
using testsupport::PixelAt;

// Follows a sprite from its source to the screen: a logical name is resolved to a path, the image
// is loaded or wrapped from memory, and the cache turns it into textures at a few fixed sizes. The
// size ladder is checked through static functions alone; the other tests use the fixture's scene,
// renderer and temporary folder. The asset root is set through a static call and so outlives a
// test, which is why the test that changes it sets it again at its end. Failures are judged by the
// null result and by the error lines a LogCapture counts.
TEST(SpriteCacheLadder, BucketsRiseInSquareRootOfTwoStepsAndAreCapped) {
    int previous = 0;
    // The sizes must stay in ascending order, since each bucket is compared with the one before
    // it.
    for (float px : {1.0f, 16.0f, 17.0f, 30.0f, 100.0f, 129.0f, 700.0f, 3000.0f}) {
        const int b = SpriteCache::Bucket(px);
        EXPECT_GE(b, std::min(px, static_cast<float>(SpriteCache::kMaxSide))) << px;
        // 1.42 is the square root of two rounded up, so a size just past a rung may take the next
        // one: 17 allows up to 24.1. The floor of 16 lets a size of 1 land on the lowest rung.
        EXPECT_LE(b, std::max(16.0f, px * 1.42f)) << "never more than one rung above " << px;
        EXPECT_GE(b, previous);
        previous = b;
    }
    EXPECT_EQ(SpriteCache::Bucket(100.0f), 128);
    EXPECT_EQ(SpriteCache::Bucket(1e6f), SpriteCache::kMaxSide);
    // A lower cap beats the request, so the result may be smaller than the size asked for.
    EXPECT_EQ(SpriteCache::Bucket(600.0f, 512), 512);
    // The longer side gets the rung and the other follows the aspect ratio: 128 * 100 / 200 = 64.
    EXPECT_EQ(SpriteCache::RasterSize({200, 100}, 128), glm::ivec2(128, 64));
}

class SpriteAssetTest : public testsupport::RenderFixture {};

TEST_F(SpriteAssetTest, VectorSpritesAreRasterisedAtTheDrawnSizeAndCachedPerRung) {
    auto sprite = SvgSprite("wide",
                            "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100'>"
                            "<rect width='200' height='100' fill='lime'/></svg>");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->pixelSize(), glm::vec2(200, 100));
    EXPECT_EQ(sprite->worldSize(), glm::vec2(2, 1));
    SpriteCache& cache = renderer->sprites();
    const engine::TextureView* a = cache.Get(*sprite, {100, 50});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->size, glm::ivec2(128, 64));
    const SDL_Texture* first = a->texture;
    // 110 still fits under the 128 rung.
    EXPECT_EQ(cache.Get(*sprite, {110, 55})->texture, first) << "same rung, same texture";
    // 300 is past 256, so it takes the next rung, 256 * 1.414 = 362, with half of that as its
    // height.
    EXPECT_EQ(cache.Get(*sprite, {300, 150})->size, glm::ivec2(362, 181));
    EXPECT_EQ(cache.textureCount(), 2u);
    // Runs kIdleFrames + 2 times without a Get, which takes both textures past the idle limit.
    for (std::uint64_t i = 0; i <= SpriteCache::kIdleFrames + 1; ++i)
        cache.EndFrame();
    EXPECT_EQ(cache.textureCount(), 0u) << "idle textures are released";
}

TEST_F(SpriteAssetTest, EditedPixelsReachTheScreenAfterMarkPixelsChanged) {
    engine::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(surface.get(), nullptr, 0xFFFF0000u);
    // The surface now belongs to the sprite, so the later edit has to go through
    // sprite->surface().
    auto sprite = Sprite::FromSurface(std::move(surface), "paint", 8.0f);
    auto& r = scene->CreateObject("paint").AddComponent<engine::SpriteRenderer>();
    r.sprite = sprite;
    const glm::ivec2 c = ScreenOf({0, 0});
    // This first capture draws the red pixels, so the blue ones below prove a refresh and not a
    // first upload.
    EXPECT_TRUE(PixelAt(*Capture(), c.x, c.y).Near({255, 0, 0, 255})) << PixelAt(*Capture(), c.x, c.y);
    SDL_FillRect(sprite->surface(), nullptr, 0xFF0000FFu);
    sprite->MarkPixelsChanged();
    EXPECT_TRUE(PixelAt(*Capture(), c.x, c.y).Near({0, 0, 255, 255}));
}

TEST_F(SpriteAssetTest, PngFilesLoadAsRasterSprites) {
    engine::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(surface.get(), nullptr, 0xFF00FF00u);
    const std::filesystem::path file = temp.Path() / "green.png";
    ASSERT_EQ(IMG_SavePNG(surface.get(), file.c_str()), 0);
    auto sprite = Sprite::Load(file, 10.0f);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->isVector());
    EXPECT_EQ(sprite->worldSize(), glm::vec2(3, 2));
}

TEST_F(SpriteAssetTest, LogicalPathsPreferSvgAndRefuseEscapes) {
    temp.Write("Resources/Skins/skin1.svg", testsupport::HalvesSvg("red", "red"));
    // The content is no image, so choosing this file would also make the load further down fail.
    temp.Write("Resources/Skins/skin1.png", "not looked at");
    temp.Write("outside.svg", testsupport::HalvesSvg("red", "red"));
    EXPECT_EQ(engine::ImageLocator::Resolve(temp.Path(), "Skins/skin1")->extension(), ".svg");
    EXPECT_FALSE(engine::ImageLocator::Resolve(temp.Path(), "Skins/none").has_value());
    // With Resources as the root, both paths ending in outside lead to the file written above, so
    // they are refused for leaving the root and not for being absent.
    for (const char* bad : {"../outside", "/etc/passwd", "Skins/../../outside", ""}) {
        EXPECT_FALSE(engine::ImageLocator::Resolve(temp.Path() / "Resources", bad).has_value()) << bad;
    }

    engine::SpriteAssets::SetRoot(temp.Path());
    engine::LogCapture log;
    EXPECT_NE(engine::SpriteAssets::Get("Skins/skin1"), nullptr);
    EXPECT_EQ(engine::SpriteAssets::Get("Skins/skin1"), engine::SpriteAssets::Get("Skins/skin1"));
    EXPECT_EQ(engine::SpriteAssets::Get("Skins/none"), nullptr);
    EXPECT_EQ(engine::SpriteAssets::Get("Skins/none"), nullptr);
    EXPECT_EQ(engine::SpriteAssets::Get("../outside"), nullptr);
    // The two lookups of Skins/none share one line and the refused path adds the second.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2) << "one line per missing or refused image";
    engine::SpriteAssets::SetRoot("assets");
}

TEST_F(SpriteAssetTest, BrokenImagesGiveNoSpriteAndALogLine) {
    engine::LogCapture log;
    EXPECT_EQ(Sprite::Load(temp.Write("broken.svg", "<svg><rect width='10'")), nullptr);
    EXPECT_EQ(Sprite::Load(temp.Write("broken.png", "\x89PNG garbage")), nullptr);
    EXPECT_EQ(Sprite::Load(temp.Path() / "absent.svg"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
}

TEST_F(SpriteAssetTest, DemoArtRasterisesWithVisiblePixels) {
    for (const char* name : {"hero", "blade", "pellet", "fog", "floor", "panel", "button", "star", "card"}) {
        const auto file = engine::ImageLocator::Resolve(RINGBLADE_TEST_ASSETS, std::string("Demo/") + name);
        ASSERT_TRUE(file.has_value()) << name;
        auto sprite = Sprite::Load(*file);
        ASSERT_NE(sprite, nullptr) << name;
        engine::SurfacePtr px = sprite->svg()->Rasterize(64, 64);
        ASSERT_NE(px, nullptr);
        // 200 of 64 * 64 = 4096 pixels is about a twentieth, enough to tell a drawing from an
        // empty image.
        EXPECT_GT(testsupport::CountOpaque(*px, 0, 0, 64, 64, 40), 200) << name;
    }
}

}  // namespace
