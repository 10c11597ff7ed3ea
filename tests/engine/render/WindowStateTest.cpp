// The remembered window size file: round trip, limits, and broken files.
#include "engine/core/Log.h"
#include "engine/render/WindowState.h"
#include "tests/support/RenderFixture.h"

namespace {

using engine::WindowState;

TEST(WindowStateFile, RoundTripsAndKeepsSizesWithinLimits) {
    testsupport::TempFolder temp;
    const auto file = temp.Path() / "sub" / "window.json";
    EXPECT_EQ(WindowState::Load(file), WindowState{}) << "missing file: defaults";
    ASSERT_TRUE((WindowState{1600, 900, true}.Save(file)));
    EXPECT_EQ(WindowState::Load(file), (WindowState{1600, 900, true}));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));

    struct Case {
        const char* text;
        WindowState expected;
        bool warns;
    };
    const Case cases[] = {
        {R"({"width": 10, "height": 99999, "fullscreen": false})",
         {WindowState::kMinSide, WindowState::kMaxSide, false},
         false},
        {R"({"width": "wide", "height": 700})", {1280, 700, false}, false},
        {R"({"width": 1000)", {}, true},
        {R"([1, 2])", {}, true},
        {"", {}, true},
    };
    for (const Case& c : cases) {
        temp.Write("case.json", c.text);
        engine::LogCapture log;
        EXPECT_EQ(WindowState::Load(temp.Path() / "case.json"), c.expected) << c.text;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warns ? 1 : 0) << c.text;
    }
}

}  // namespace
