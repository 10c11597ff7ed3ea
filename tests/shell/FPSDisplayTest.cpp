/*
 * Feeds FPSDisplay fixed frame times and checks the smoothed value, the label text and the label's
 * colour.
 */
#include "shell/FPSDisplay.h"

#include <gtest/gtest.h>

namespace {

TEST(FPSDisplayTest, SmoothsTheFrameTimeAndColoursTheLabel) {
    const struct {
        float frame;
        const char* label;
        engine::Color color;
    } cases[] = {
        {1.0f / 60.0f, "16.7 ms (60 fps)", {0.0f, 1.0f, 0.0f, 1.0f}},
        {1.0f / 55.0f, "18.2 ms (55 fps)", {0.949f, 1.0f, 0.0f, 1.0f}},
        {1.0f / 40.0f, "25.0 ms (40 fps)", {1.0f, 0.647f, 0.0f, 1.0f}},
        {1.0f / 20.0f, "50.0 ms (20 fps)", {1.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        FPSDisplay display;
        // Each tick closes a tenth of the gap, so after 400 the remainder, 0.9^400, is far below
        // what the label shows.
        for (int i = 0; i < 400; ++i)
            display.Tick(c.frame);  // settles on the steady frame time
        EXPECT_EQ(display.Label(), c.label);
        EXPECT_EQ(display.LabelColor(), c.color) << c.label;
    }
    FPSDisplay one;
    // From zero, one tick gives 0.1 * 0.1 = 0.01.
    one.Tick(0.1f);
    EXPECT_NEAR(one.SmoothedDelta(), 0.01f, 1e-6f) << "a tenth of the step per frame";
}

}  // namespace
