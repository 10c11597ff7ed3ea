// UI drawn by the software renderer: canvas order, fills, canvas group fades, masks, mirrored
// images and text in Latin and Hangul.
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Image;
using testsupport::Rgba;

// The three colours are far enough apart that a Near check against one cannot pass for another.
const Rgba kUiRed{255, 0, 0, 255};
const Rgba kUiBlue{0, 0, 255, 255};
const Rgba kBack{13, 13, 18, 255};  // the renderer's background without a camera

class UiDrawTest : public uitest::UiFixture {};

// Top has order 3 against the fixture canvas's 0, so its blue panel covers the middle of the red
// one. The sample points separate the layers: {300, 300} is outside blue's 200 units each way but
// inside red's 400, the child sits left of blue at x from -350 to -250, and {-500, -800} misses
// every panel.
TEST_F(UiDrawTest, CanvasesDrawBySortingOrderAndChildrenOverParents) {
    engine::Canvas& top = engine::Canvas::Create(*scene, "Top", 3);
    Panel(top.gameObject(), "TopPanel", {0, 0}, {400, 400}, {0, 0, 1, 1});
    Image& parent = Panel(canvas->gameObject(), "Parent", {0, 0}, {800, 800}, {1, 0, 0, 1});
    Panel(parent.gameObject(), "Child", {-300, 0}, {100, 100}, {0, 1, 0, 1});
    engine::SurfacePtr s = Capture();
    EXPECT_TRUE(PixelAt(s, {0, 0}).Near(kUiBlue)) << PixelAt(s, {0, 0});
    EXPECT_TRUE(PixelAt(s, {300, 300}).Near(kUiRed));
    EXPECT_TRUE(PixelAt(s, {-300, 0}).Near({0, 255, 0, 255}));
    EXPECT_TRUE(PixelAt(s, {-500, -800}).Near(kBack));
    // The order changes after a frame has been drawn, so the next capture has to sort the canvases
    // again instead of reusing the earlier order.
    top.sortingOrder = -1;
    s = Capture();
    EXPECT_TRUE(PixelAt(s, {0, 0}).Near(kUiRed)) << "now beneath";
}

TEST_F(UiDrawTest, FilledImagesShowTheirShareFromTheOrigin) {
    Image& image = Panel(canvas->gameObject(), "Fill", {0, 0}, {800, 800}, {1, 0, 0, 1});
    image.type = Image::Type::Filled;
    struct Case {
        const char* name;
        Image::FillMethod method;
        int origin;
        float amount;
        // Points that must show the fill and points that must show the background, in canvas units
        // from the centre.
        std::vector<glm::vec2> lit, dark;
    };
    using M = Image::FillMethod;
    // The panel spans 400 units each way from the centre. A right quarter therefore covers x from
    // 200 to 400, which lights 350 and leaves 150 dark, and 0.3 from the bottom covers y from -400
    // to -160. Three quarters anticlockwise from the bottom pass through lower right, upper right
    // and upper left, leaving the lower left dark.
    const Case cases[] = {
        {"left half", M::Horizontal, 0, 0.5f, {{-300, 0}}, {{300, 0}}},
        {"right quarter", M::Horizontal, 1, 0.25f, {{350, 0}}, {{150, 0}, {-300, 0}}},
        {"bottom", M::Vertical, 0, 0.3f, {{0, -350}}, {{0, 0}, {0, 300}}},
        {"top", M::Vertical, 1, 0.5f, {{0, 300}}, {{0, -300}}},
        {"quarter clock from the top",
         M::Radial360,
         2,
         0.25f,
         {{200, 200}},
         {{-200, 200}, {200, -200}, {-200, -200}}},
        {"three quarters anticlockwise from the bottom",
         M::Radial360,
         0,
         0.75f,
         {{200, -200}, {200, 200}, {-200, 200}},
         {{-200, -200}}},
    };
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillAmount = c.amount;
        // True just for the radial case that starts at the top. The other radial case turns the
        // opposite way, so both directions are drawn.
        image.fillClockwise = c.method == M::Radial360 && c.origin == 2;
        const engine::SurfacePtr s = Capture();
        for (glm::vec2 p : c.lit)
            EXPECT_TRUE(PixelAt(s, p).Near(kUiRed)) << c.name << " at " << p.x << "," << p.y;
        for (glm::vec2 p : c.dark)
            EXPECT_TRUE(PixelAt(s, p).Near(kBack)) << c.name << " at " << p.x << "," << p.y;
    }
}

TEST_F(UiDrawTest, CanvasGroupAlphaMultipliesDownTheTree) {
    // Outer is fully transparent and adds no colour of its own. It is there to carry the group
    // that its child inherits.
    Image& outer = Panel(canvas->gameObject(), "Outer", {0, 0}, {800, 800}, {0, 0, 0, 0});
    Image& inner = Panel(outer.gameObject(), "Inner", {0, 0}, {400, 400}, {1, 1, 1, 1});
    outer.gameObject().AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    inner.gameObject().AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    const Rgba quarter = PixelAt(Capture(), {0, 0});
    // Two halves make a quarter: white at 0.25 over a background of 13 gives 13 + 242 / 4 = 73. If
    // one group were ignored the result would be about 134, far outside the tolerance of 6.
    EXPECT_NEAR(quarter.r, 13 + (255 - 13) / 4, 6) << quarter;
    // Fading just the outer group must hide the inner panel, although the inner group keeps its
    // own 0.5. The 0.6 second step runs past the end of the half-second tween.
    scene->tweens().Alpha(outer.gameObject(), 0.0f, 0.5f);
    StepSeconds(0.6);
    EXPECT_TRUE(PixelAt(Capture(), {0, 0}).Near(kBack));
}

TEST_F(UiDrawTest, MasksClipChildrenAndYawMirrorsAnImage) {
    Image& view = Panel(canvas->gameObject(), "View", {0, 0}, {400, 400}, {0, 0, 0, 0});
    // The mask clips to the node's rectangle, not to what the node draws, since the view's image
    // is transparent. Wide reaches x = 500, so the point at 300 lies within it but beyond the
    // view's edge at 200.
    view.gameObject().AddComponent<engine::RectMask2D>();
    Panel(view.gameObject(), "Wide", {0, 0}, {1000, 200}, {1, 0, 0, 1});
    engine::SurfacePtr s = Capture();
    EXPECT_TRUE(PixelAt(s, {150, 0}).Near(kUiRed));
    EXPECT_TRUE(PixelAt(s, {300, 0}).Near(kBack)) << "clipped";

    testsupport::TempFolder temp;
    auto sprite = engine::Sprite::Load(temp.Write("halves.svg", testsupport::HalvesSvg("red", "blue")));
    // Pic hangs from the canvas and covers y from -800 to -400, so neither the mask nor the wide
    // panel affects it.
    Image& pic = Panel(canvas->gameObject(), "Pic", {0, -600}, {400, 400});
    pic.sprite = sprite;
    s = Capture();
    EXPECT_TRUE(PixelAt(s, {-100, -600}).Near(kUiRed));
    // Half a turn swaps the red and blue halves, and the image must still be drawn when seen from
    // behind.
    pic.transform().SetLocalEulerAngles({0, 180, 0});
    s = Capture();
    EXPECT_TRUE(PixelAt(s, {-100, -600}).Near(kUiBlue)) << "turned about the vertical axis";
    EXPECT_TRUE(PixelAt(s, {100, -600}).Near(kUiRed));
}

TEST_F(UiDrawTest, LatinAndHangulTextShowInsideItsRect) {
    engine::RectTransform& box = Node(canvas->gameObject(), "Label", {0, 0}, {1000, 200});
    auto& text = box.gameObject().AddComponent<engine::Text>();
    text.text = "Score 점수";
    text.fontSize = 100;
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.color = {1, 1, 0, 1};
    const engine::SurfacePtr s = Capture();
    const engine::UiRect r = box.screenRect();
    int inside = 0;
    // Ink is counted separately on each side of the screen's middle, because one word alone could
    // satisfy the total while the other failed to draw.
    int leftInk = 0;
    int rightInk = 0;
    int outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgba p = testsupport::PixelAt(*s, x, y);
            // Yellow text has high red and green and low blue. Over the dark background, 120 takes
            // a pixel roughly 45 percent covered, so faint smoothed edges count neither as ink nor
            // as a spill outside the box.
            const bool ink = p.r > 120 && p.g > 120 && p.b < 90;
            if (!ink)
                continue;
            // The half added to each coordinate tests the centre of the pixel. The box of 1000 x
            // 200 units is 250 x 50 pixels here, which leaves a margin of ten pixels at either
            // side where stray ink would be noticed.
            if (r.Contains({x + 0.5f, y + 0.5f})) {
                ++inside;
                (x < kWidth / 2 ? leftInk : rightInk) += 1;
            } else {
                ++outside;
            }
        }
    }
    EXPECT_GT(inside, 150);
    EXPECT_GT(rightInk, 60) << "the Hangul word, right of centre, has ink";
    EXPECT_GT(leftInk, 60);
    EXPECT_EQ(outside, 0);
}

}  // namespace
