// World sprites drawn by the software renderer: placement, sorting, tint, fill, mirroring, turning,
// and the PNG screenshot of a headless frame.
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/RenderFixture.h"

#include <SDL_image.h>

namespace {

using engine::SpriteRenderer;
using testsupport::PixelAt;
using testsupport::Rgba;

// Puts coloured sprites into a small scene, draws a frame in memory and compares single pixels
// with the expected colour. Add places a renderer at a world position, Solid supplies a one-colour
// image, and At turns a world point into a pixel, so the expectations read in world units. Scene
// and camera changes have to come before the capture, because the surface is a picture of that
// moment. Screenshots take the longer way through a PNG file and are read back before they are
// compared.
const Rgba kRed{255, 0, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
// Half green, which is what a white sprite gives under a green tint of 0.5.
const Rgba kGreen{0, 128, 0, 255};
const Rgba kBlack{0, 0, 0, 255};

class SpriteRenderTest : public testsupport::RenderFixture {
  protected:
    SpriteRenderer& Add(const std::string& name, std::shared_ptr<engine::Sprite> sprite, glm::vec2 at,
                        int order = 0) {
        auto& r = scene->CreateObject(name).AddComponent<SpriteRenderer>();
        r.sprite = std::move(sprite);
        r.sortingOrder = order;
        r.transform().SetPosition({at, 0.0f});
        return r;
    }
    // Both halves get the same colour, which makes the image uniform. The colour also serves as
    // the sprite's name.
    std::shared_ptr<engine::Sprite> Solid(const std::string& colour) {
        return SvgSprite(colour, testsupport::HalvesSvg(colour, colour));
    }
    Rgba At(const engine::SurfacePtr& s, glm::vec2 world) const {
        const glm::ivec2 p = ScreenOf(world);
        return PixelAt(*s, p.x, p.y);
    }
};

TEST_F(SpriteRenderTest, HeadlessScreenshotShowsTheSpritesWhereTheCameraSeesThem) {
    // 100 px SVGs at 100 px per unit are one unit wide: 50 screen pixels with this camera.
    Add("red", Solid("red"), {-1.0f, 0.0f});
    Add("blue", Solid("blue"), {1.0f, 0.2f});
    camera->transform().SetPosition({0.0f, 0.1f, 0.0f});
    Step(3);

    const std::filesystem::path file = temp.Path() / "shot.png";
    ASSERT_TRUE(renderer->SaveScreenshot(file));
    engine::SurfacePtr shot(IMG_Load(file.c_str()));
    ASSERT_NE(shot, nullptr);
    // IMG_Load picks a pixel layout to suit the file, so the image is brought to one fixed layout
    // before its pixels are read.
    engine::SurfacePtr pixels(SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    ASSERT_EQ(pixels->w, kWidth);
    ASSERT_EQ(pixels->h, kHeight);
    EXPECT_TRUE(At(pixels, {-1.0f, 0.0f}).Near(kRed)) << At(pixels, {-1.0f, 0.0f});
    // Red covers x from -1.5 to -0.5 and y from -0.5 to 0.5, so this point is 0.1 unit, or five
    // pixels, inside its upper right corner. The point at x = -0.4 is as far outside.
    EXPECT_TRUE(At(pixels, {-0.6f, 0.4f}).Near(kRed));
    EXPECT_TRUE(At(pixels, {1.0f, 0.2f}).Near(kBlue));
    EXPECT_TRUE(At(pixels, {-0.4f, 0.0f}).Near(kBlack)) << "just outside the red sprite";
    EXPECT_TRUE(PixelAt(*pixels, 2, 2).Near(kBlack));
    // The middle of the view falls in the gap between red, which ends at x = -0.5, and blue, which
    // starts at 0.5.
    EXPECT_TRUE(PixelAt(*pixels, kWidth / 2, kHeight / 2).Near(kBlack));
}

TEST_F(SpriteRenderTest, HigherSortingOrderDrawsOnTopAndEqualOrdersKeepCreationOrder) {
    struct Case {
        int firstOrder;
        int secondOrder;
        Rgba expected;
    };
    // Blue is made second and wins a tie. The last case shows that negative orders compare by
    // value: -5 lies above -7.
    const Case cases[] = {{0, 0, kBlue}, {1, 0, kRed}, {0, 1, kBlue}, {-5, -7, kRed}};
    for (const Case& c : cases) {
        scene->Clear();
        // Clear empties the scene, camera included, so each case makes a new one with the same
        // scale and points the fixture at it.
        camera = &scene->CreateObject("Camera").AddComponent<engine::Camera2D>();
        camera->SetOrthographicSize(kOrtho);
        Add("first", Solid("red"), {0, 0}, c.firstOrder);
        Add("second", Solid("blue"), {0, 0}, c.secondOrder);
        const engine::SurfacePtr s = Capture();
        EXPECT_TRUE(At(s, {0, 0}).Near(c.expected)) << c.firstOrder << " vs " << c.secondOrder;
    }
}

TEST_F(SpriteRenderTest, MirroringComesFromYawNegativeScaleOrTheFlag) {
    struct Case {
        const char* name;
        glm::vec3 euler;
        glm::vec3 scale;
        bool flipX;
        bool mirrored;
    };
    // Mirrorings combine, so an even number of them cancels out, as the last case shows.
    const Case cases[] = {
        {"plain", {0, 0, 0}, {1, 1, 1}, false, false},
        {"yaw 180", {0, 180, 0}, {1, 1, 1}, false, true},
        {"negative x scale", {0, 0, 0}, {-1, 1, 1}, false, true},
        {"flip flag", {0, 0, 0}, {1, 1, 1}, true, true},
        {"yaw 180 and flag", {0, 180, 0}, {1, 1, 1}, true, false},
    };
    auto sprite = SvgSprite("halves", testsupport::HalvesSvg("red", "blue"));
    SpriteRenderer& r = Add("halves", sprite, {0, 0});
    for (const Case& c : cases) {
        // One renderer serves all cases, so all three settings are written each time; otherwise a
        // yaw or flip would leak into the next case.
        r.transform().SetLocalEulerAngles(c.euler);
        r.transform().SetLocalScale(c.scale);
        r.flipX = c.flipX;
        const engine::SurfacePtr s = Capture();
        // A quarter unit to either side of the centre is the middle of each half of a sprite one
        // unit wide.
        EXPECT_TRUE(At(s, {-0.25f, 0}).Near(c.mirrored ? kBlue : kRed)) << c.name;
        EXPECT_TRUE(At(s, {0.25f, 0}).Near(c.mirrored ? kRed : kBlue)) << c.name;
    }
}

TEST_F(SpriteRenderTest, ZRotationTurnsTheSpriteCounterClockwise) {
    SpriteRenderer& r = Add("halves", SvgSprite("halves", testsupport::HalvesSvg("red", "blue")), {0, 0});
    r.transform().SetLocalEulerAngles({0, 0, 90});
    const engine::SurfacePtr s = Capture();
    // A quarter turn to the left brings the left (red) half to the bottom.
    EXPECT_TRUE(At(s, {0, -0.25f}).Near(kRed)) << At(s, {0, -0.25f});
    EXPECT_TRUE(At(s, {0, 0.25f}).Near(kBlue));
}

TEST_F(SpriteRenderTest, FillAmountShowsTheLeftPartOnlyAndSizeOverridesTheSpriteSize) {
    SpriteRenderer& r = Add("white", Solid("white"), {0, 0});
    r.size = glm::vec2(2.0f, 1.0f);
    // A quarter of the 2 unit width is 0.5, so the fill runs from x = -1.0 to -0.5. The points at
    // -0.9 and -0.6 are inside it and -0.4 is past it.
    r.fillAmount = 0.25f;
    r.color = {0, 0.5f, 0, 1};
    const engine::SurfacePtr s = Capture();
    EXPECT_TRUE(At(s, {-0.9f, 0}).Near(kGreen)) << At(s, {-0.9f, 0});
    EXPECT_TRUE(At(s, {-0.6f, 0.4f}).Near(kGreen));
    EXPECT_TRUE(At(s, {-0.4f, 0}).Near(kBlack)) << "past a quarter of the width";
    EXPECT_TRUE(At(s, {0.9f, 0}).Near(kBlack));
    // The fill cuts what is drawn, not the size reported.
    EXPECT_FLOAT_EQ(r.worldSize().x, 2.0f);
}

TEST_F(SpriteRenderTest, AlphaTweenFadesTheSpriteThroughItsColour) {
    SpriteRenderer& r = Add("white", Solid("white"), {0, 0});
    scene->tweens().Alpha(r.gameObject(), 0.0f, 1.0f);
    StepSeconds(0.5);
    // The tolerance allows for time moving in whole frames, which need not end exactly at half a
    // second.
    EXPECT_NEAR(r.color.a, 0.5f, 0.05f);
    const Rgba half = At(Capture(), {0, 0});
    // White at half alpha over black gives about 128.
    EXPECT_NEAR(half.r, 128, 16);
    // 0.5 + 0.6 seconds is past the tween's end, where alpha must rest at exactly 0.
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(r.color.a, 0.0f);
    EXPECT_TRUE(At(Capture(), {0, 0}).Near(kBlack));
}

TEST_F(SpriteRenderTest, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
    SpriteRenderer& red = Add("red", Solid("red"), {-1, 0});
    SpriteRenderer& blue = Add("blue", Solid("blue"), {1, 0});
    // One is switched off at its component, the other through its whole object; either must be
    // enough.
    red.SetEnabled(false);
    blue.gameObject().SetActive(false);
    const engine::SurfacePtr s = Capture();
    EXPECT_TRUE(At(s, {-1, 0}).Near(kBlack));
    EXPECT_TRUE(At(s, {1, 0}).Near(kBlack));
}

TEST_F(SpriteRenderTest, ScreenshotToAnUnwritablePlaceFailsWithALogLine) {
    engine::LogCapture log;
    // The parent folder does not exist and is not created for the screenshot.
    EXPECT_FALSE(renderer->SaveScreenshot(temp.Path() / "missing-folder" / "shot.png"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    // A null renderer has no picture to give, so even a writable path must fail.
    auto none = engine::Renderer::CreateNull(*scene);
    EXPECT_FALSE(none->SaveScreenshot(temp.Path() / "shot.png"));
    EXPECT_EQ(none->Capture(), nullptr);
}

}  // namespace
