// A plain rectangle with an outline: the fill everywhere inside, the band at its inset drawn once
// over the fill (corners too), nothing outside; the object's scale sizes it, and one far larger
// than the screen still fills just the screen.
#include "engine/render/OutlinedRect2D.h"
#include "tests/support/RenderFixture.h"

namespace {

using testsupport::PixelAt;
using testsupport::Rgba;

class OutlinedRectTest : public testsupport::RenderFixture {
  protected:
    engine::OutlinedRect2D& Build(glm::vec2 size) {
        auto& rect = scene->CreateObject("Rect").AddComponent<engine::OutlinedRect2D>();
        rect.size = size;
        rect.fillColor = {1.0f, 1.0f, 1.0f, 0.2f};
        rect.outlineColor = {1.0f, 0.0f, 0.0f, 0.5f};
        rect.outlineWidth = 0.2f;  // 10 pixels
        rect.outlineInset = 0.1f;  // 5 pixels
        return rect;
    }
    static constexpr Rgba kBackground{0, 0, 0, 255};
    static constexpr Rgba kFill{51, 51, 51, 255};
    static constexpr Rgba kOutline{153, 26, 26, 255};  // half red over the fill
};

TEST_F(OutlinedRectTest, TheFillAndTheBandLieWhereTheyShould) {
    Build({3.0f, 1.6f});  // 150 x 80 pixels: x 25..175, y 10..90
    const engine::SurfacePtr shot = Capture();
    ASSERT_NE(shot, nullptr);
    struct Probe {
        const char* where;
        int x;
        int y;
        Rgba colour;
    };
    const Probe probes[] = {
        {"centre", 100, 50, kFill},
        {"between the edge and the band, left", 27, 50, kFill},
        {"band, left", 33, 50, kOutline},
        {"inside the band, left", 45, 50, kFill},
        {"between the edge and the band, top", 100, 12, kFill},
        {"band, top", 100, 18, kOutline},
        {"band, bottom", 100, 80, kOutline},
        {"between the edge and the band, bottom", 100, 87, kFill},
        {"band, right", 167, 50, kOutline},
        {"band, top left corner: drawn once", 33, 18, kOutline},
        {"band, lower right corner: drawn once", 167, 80, kOutline},
        {"left of the rectangle", 20, 50, kBackground},
        {"above the rectangle", 100, 5, kBackground},
        {"right of the rectangle", 180, 50, kBackground},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(PixelAt(*shot, p.x, p.y).Near(p.colour, 3))
            << p.where << ": " << PixelAt(*shot, p.x, p.y);
}

TEST_F(OutlinedRectTest, TheBandHasNoGapsOffWholePixels) {
    // Edges 0.7 pixels into a pixel and a band 10.5 pixels wide: cut to whole pixels one by one, the
    // strips would miss a row or a column where they meet.
    engine::OutlinedRect2D& rect = Build({3.0f, 1.6f});
    rect.outlineWidth = 0.21f;
    rect.transform().SetPosition({0.014f, -0.034f, 0.0f});
    const engine::SurfacePtr shot = Capture();
    int gaps = 0;
    for (int y = 18; y < 85; ++y)  // down the left and right bands, across the corners
        gaps += (PixelAt(*shot, 35, y).Near(kOutline, 3) ? 0 : 1) +
                (PixelAt(*shot, 166, y).Near(kOutline, 3) ? 0 : 1);
    for (int x = 32; x < 168; ++x)  // along the top and bottom bands
        gaps += (PixelAt(*shot, x, 20).Near(kOutline, 3) ? 0 : 1) +
                (PixelAt(*shot, x, 82).Near(kOutline, 3) ? 0 : 1);
    EXPECT_EQ(gaps, 0);
}

TEST_F(OutlinedRectTest, ScaleSizesItAndAHugeOneFillsTheScreen) {
    engine::OutlinedRect2D& rect = Build({3.0f, 1.6f});
    rect.transform().SetLocalScale({0.5f, 0.5f, 1.0f});  // 75 x 40 pixels: x 62..138, y 30..70
    engine::SurfacePtr shot = Capture();
    EXPECT_TRUE(PixelAt(*shot, 100, 50).Near(kFill, 3));
    EXPECT_TRUE(PixelAt(*shot, 50, 50).Near(kBackground, 3)) << "outside the scaled rectangle";
    EXPECT_TRUE(PixelAt(*shot, 70, 50).Near(kOutline, 3)) << "the band keeps its world width";

    rect.transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    rect.size = {1000.0f, 1000.0f};
    shot = Capture();
    for (const glm::ivec2 p : {glm::ivec2(0, 0), glm::ivec2(100, 50), glm::ivec2(199, 99)})
        EXPECT_TRUE(PixelAt(*shot, p.x, p.y).Near(kFill, 3)) << p.x << "," << p.y;

    rect.transform().SetPosition({1000.0f, 0.0f, 0.0f});
    shot = Capture();
    EXPECT_TRUE(PixelAt(*shot, 100, 50).Near(kBackground, 3)) << "out of view";
}

}  // namespace
