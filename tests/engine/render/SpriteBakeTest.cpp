// A baked group of sprites looks as the sprites drawn one by one did (order, tint and turn kept,
// sprites out of view at bake time included), switches its sprites off, and leaves them alone where
// nothing is drawn (headless). Drawn unblended, and unfiltered near its own scale, the image shows
// what it showed blended and filtered, wherever the camera is and however it is zoomed.
#include "engine/render/OutlinedRect2D.h"
#include "engine/render/SpriteBake2D.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/RenderFixture.h"

#include <cstdlib>
#include <string>

namespace {

using engine::SpriteRenderer;
using testsupport::PixelAt;
using testsupport::Rgba;

// The baked image drawn blended and filtered, as the bake once drew itself: what its own drawing must
// look like.
class WholeImage : public engine::Renderable2D {
  public:
    const engine::SpriteBake2D* bake = nullptr;
    void Draw(engine::Renderer& renderer, const engine::Camera2D& camera) override {
        SDL_Texture* texture = renderer.OwnedTarget(*bake);
        ASSERT_NE(texture, nullptr);
        const glm::vec2 lo = bake->boundsMin();
        const glm::vec2 hi = bake->boundsMax();
        const glm::ivec2 size = glm::round((hi - lo) * bake->pixelsPerUnit());
        const glm::vec2 a = camera.WorldToScreen(glm::vec3(lo.x, hi.y, 0.0f));
        const glm::vec2 b = camera.WorldToScreen(glm::vec3(hi.x, lo.y, 0.0f));
        engine::QuadDraw quad;
        quad.dst = {a.x, a.y, b.x - a.x, b.y - a.y};
        SDL_BlendMode kept = SDL_BLENDMODE_NONE;
        SDL_GetTextureBlendMode(texture, &kept);
        SDL_ScaleMode keptScale = SDL_ScaleModeLinear;
        SDL_GetTextureScaleMode(texture, &keptScale);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        renderer.DrawTexture(engine::TextureView{texture, size}, quad);
        SDL_SetTextureBlendMode(texture, kept);
        SDL_SetTextureScaleMode(texture, keptScale);
    }
};

class SpriteBakeTest : public testsupport::RenderFixture {
  protected:
    /// Four tiles side by side under one root, the last far to the right (out of view), and a
    /// half-transparent turned slab over the first two, drawn above them.
    engine::GameObject& BuildField() {
        engine::GameObject& root = scene->CreateObject("Field");
        const char* colours[][2] = {
            {"red", "blue"}, {"lime", "white"}, {"yellow", "magenta"}, {"cyan", "red"}};
        const float xs[] = {-1.5f, -0.5f, 0.5f, 6.5f};
        for (int i = 0; i < 4; ++i) {
            auto& r = scene->CreateObject("tile", &root).AddComponent<SpriteRenderer>();
            r.sprite = SvgSprite(std::string("tile") + std::to_string(i),
                                 testsupport::HalvesSvg(colours[i][0], colours[i][1]));
            r.sortingOrder = -10;
            r.transform().SetLocalPosition({xs[i], 0.0f, 0.0f});
        }
        auto& slab = scene->CreateObject("slab", &root).AddComponent<SpriteRenderer>();
        slab.sprite = SvgSprite("slab", testsupport::HalvesSvg("black", "black"));
        slab.color = engine::Color{0.0f, 0.0f, 0.0f, 0.5f};
        slab.size = glm::vec2(1.2f, 0.5f);
        slab.sortingOrder = -9;
        slab.transform().SetLocalPosition({-1.0f, 0.1f, 0.0f});
        slab.transform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
        return root;
    }
    static int Far(const engine::SurfacePtr& a, const engine::SurfacePtr& b, int tolerance) {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                n += PixelAt(*a, x, y).Near(PixelAt(*b, x, y), tolerance) ? 0 : 1;
        return n;
    }
};

TEST_F(SpriteBakeTest, TheImageLooksLikeTheSpritesItHolds) {
    camera->backgroundColor = {0.2f, 0.3f, 0.4f, 1.0f};
    engine::GameObject& field = BuildField();
    const engine::SurfacePtr drawn = Capture();
    camera->transform().SetPosition({6.0f, 0.0f, 0.0f});
    const engine::SurfacePtr drawnFar = Capture();
    camera->transform().SetPosition({0.0f, 0.0f, 0.0f});

    auto& bake = scene->CreateObject("Bake").AddComponent<engine::SpriteBake2D>();
    bake.sortingOrder = -10;
    bake.AddRoot(field);
    const engine::SurfacePtr baked = Capture();
    ASSERT_TRUE(bake.baked());
    for (SpriteRenderer* s : field.GetComponentsInChildren<SpriteRenderer>())
        EXPECT_FALSE(s->enabled()) << "a baked sprite no longer draws itself";
    // Resampled once more: colours may differ a little along the edges, nowhere much.
    EXPECT_LE(Far(drawn, baked, 12), kWidth * kHeight / 50);
    EXPECT_EQ(Far(drawn, baked, 60), 0);

    camera->transform().SetPosition({6.0f, 0.0f, 0.0f});  // the tile out of view when baked
    const engine::SurfacePtr bakedFar = Capture();
    EXPECT_LE(Far(drawnFar, bakedFar, 12), kWidth * kHeight / 50);
    EXPECT_EQ(Far(drawnFar, bakedFar, 60), 0);

    bake.DrawSpritesInstead(true);
    EXPECT_EQ(Far(drawnFar, Capture(), 0), 0) << "the sprites one by one again";
    bake.DrawSpritesInstead(false);
    EXPECT_EQ(Far(bakedFar, Capture(), 0), 0);
}

// An outlined rectangle lies in the image at its own order, between the sprites under and over it;
// once it changes, everything held draws itself, and the image is made anew after it settles.
TEST_F(SpriteBakeTest, ARectangleIsBakedInItsPlaceAndAChangedOneIsDrawnLiveUntilItSettles) {
    camera->backgroundColor = {0.2f, 0.3f, 0.4f, 1.0f};
    engine::GameObject& root = scene->CreateObject("Arena");
    auto& floor = scene->CreateObject("floor", &root).AddComponent<SpriteRenderer>();
    floor.sprite = SvgSprite("floor", testsupport::HalvesSvg("lime", "blue"));
    floor.size = glm::vec2(3.0f, 1.6f);
    floor.sortingOrder = -10;
    auto& rock = scene->CreateObject("rock", &root).AddComponent<SpriteRenderer>();
    rock.sprite = SvgSprite("rock", testsupport::HalvesSvg("red", "red"));
    rock.size = glm::vec2(0.4f, 0.4f);
    rock.sortingOrder = -8;
    rock.transform().SetLocalPosition({1.0f, 0.5f, 0.0f});  // on the tint's band
    engine::GameObject& tintObject = scene->CreateObject("tint");
    auto& tint = tintObject.AddComponent<engine::OutlinedRect2D>();
    tint.size = {2.6f, 1.4f};
    tint.fillColor = {1.0f, 1.0f, 1.0f, 0.3f};
    tint.outlineColor = {1.0f, 1.0f, 0.0f, 0.8f};
    tint.outlineWidth = 0.1f;
    tint.sortingOrder = -9;
    const engine::SurfacePtr live = Capture();

    auto& bake = scene->CreateObject("Bake").AddComponent<engine::SpriteBake2D>();
    bake.sortingOrder = -10;
    bake.settleFrames = 3;
    bake.AddRoot(root);
    bake.AddRoot(tintObject);
    const engine::SurfacePtr baked = Capture();
    ASSERT_TRUE(bake.baked());
    EXPECT_FALSE(tint.enabled()) << "a baked rectangle no longer draws itself";
    EXPECT_LE(Far(live, baked, 12), kWidth * kHeight / 50);
    EXPECT_EQ(Far(live, baked, 60), 0) << "the rock stays over the band, the band over the floor";

    tint.size = {1.6f, 1.0f};  // the arena shrinks
    EXPECT_EQ(Far(baked, Capture(), 0), 0) << "the frame that notices the change shows the old image";
    const engine::SurfacePtr changed = Capture();
    EXPECT_TRUE(tint.enabled() && floor.enabled() && rock.enabled()) << "all held draw themselves";
    bake.DrawSpritesInstead(true);
    EXPECT_EQ(Far(changed, Capture(), 0), 0) << "as drawn one by one";
    bake.DrawSpritesInstead(false);
    EXPECT_GT(Far(baked, changed, 12), 0) << "the new size is shown";
    for (int i = 0; i < 3; ++i)
        (void)Capture();
    EXPECT_FALSE(tint.enabled()) << "settled: in a new image";
    EXPECT_FALSE(floor.enabled());
    const engine::SurfacePtr rebaked = Capture();
    EXPECT_LE(Far(changed, rebaked, 12), kWidth * kHeight / 50);
    EXPECT_EQ(Far(changed, rebaked, 60), 0);
}

TEST_F(SpriteBakeTest, UnblendedAndNearItsScaleUnfilteredItShowsWhatItDid) {
    camera->backgroundColor = {0.2f, 0.3f, 0.4f, 1.0f};
    engine::GameObject& field = BuildField();
    auto& bake = scene->CreateObject("Bake").AddComponent<engine::SpriteBake2D>();
    bake.sortingOrder = -10;
    bake.AddRoot(field);
    Capture();
    ASSERT_TRUE(bake.baked());
    auto& whole = scene->CreateObject("Whole").AddComponent<WholeImage>();
    whole.bake = &bake;
    whole.sortingOrder = -10;

    struct View {
        const char* name;
        glm::vec2 at;
        float ortho;
        float nearestWithin;
        int tolerance;  // the filter's half-texel blur along edges, where nearest texels are drawn
    };
    const View views[] = {
        {"as baked, filtered", {0.0f, 0.0f}, kOrtho, 0.0f, 0},
        {"half a texel over", {0.31f, -0.13f}, kOrtho, 0.0f, 0},
        {"past the lower left corner", {-2.6f, -0.9f}, kOrtho, 0.0f, 0},
        {"zoomed in", {-0.7f, 0.2f}, 0.7f * kOrtho, 0.0f, 0},
        {"zoomed out", {1.0f, 0.0f}, 1.6f * kOrtho, 0.0f, 0},
        {"as baked, nearest", {0.0f, 0.0f}, kOrtho, 0.05f, 0},
        {"over the far tile, nearest", {6.03f, 0.01f}, kOrtho, 0.05f, kWidth * kHeight / 50},
        {"a scale too far for nearest", {0.2f, 0.1f}, 0.9f * kOrtho, 0.05f, 0},
    };
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        camera->transform().SetPosition({v.at.x, v.at.y, 0.0f});
        camera->SetOrthographicSize(v.ortho);
        bake.nearestWithin = v.nearestWithin;
        bake.SetEnabled(true);
        whole.SetEnabled(false);
        const engine::SurfacePtr own = Capture();
        bake.SetEnabled(false);
        whole.SetEnabled(true);
        const engine::SurfacePtr all = Capture();
        EXPECT_LE(Far(own, all, 12), v.tolerance);
        EXPECT_EQ(Far(own, all, 60), 0);
    }
}

TEST(SpriteBakeHeadlessTest, NothingIsBakedWhereNothingIsDrawn) {
    engine::Scene scene;
    engine::FrameLoop loop(scene);
    auto renderer = engine::Renderer::CreateNull(scene);
    loop.AddSystem(*renderer);
    scene.CreateObject("Camera").AddComponent<engine::Camera2D>();
    engine::GameObject& root = scene.CreateObject("Field");
    auto& sprite = root.AddComponent<SpriteRenderer>();
    auto& bake = scene.CreateObject("Bake").AddComponent<engine::SpriteBake2D>();
    bake.AddRoot(root);
    loop.Frame(1.0 / 60.0);
    EXPECT_FALSE(bake.baked());
    EXPECT_TRUE(sprite.enabled());
    loop.RemoveSystem(*renderer);
}

}  // namespace
