// The remembered window size file: round trip, limits, and broken files.
#include "engine/core/Log.h"
#include "engine/render/WindowState.h"
#include "tests/support/RenderFixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

namespace {

using engine::WindowState;

// Writes small files into a temporary folder and checks that loading yields a usable window size
// whatever it finds there. Single bad values are mended one by one without a warning, while a file
// that cannot be used as a whole gives the defaults and one warning. A missing file simply gives
// the defaults. Log lines are counted per LogCapture, so each case makes its own.
TEST(WindowStateFile, RoundTripsAndKeepsSizesWithinLimits) {
    testsupport::TempFolder temp;
    const auto file = temp.Path() / "sub" / "window.json";
    EXPECT_EQ(WindowState::Load(file), WindowState{}) << "missing file: defaults";
    // The folder sub does not exist yet, so Save has to create it.
    ASSERT_TRUE((WindowState{1600, 900, true}.Save(file)));
    EXPECT_EQ(WindowState::Load(file), (WindowState{1600, 900, true}));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));

    struct Case {
        const char* text;
        WindowState expected;
        bool warns;
    };
    // Out-of-range sides are clamped, and a side of the wrong type takes its default while the
    // other is kept. Cut-off JSON and a top-level array are refused whole.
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

TEST(WindowStateFile, OnlyARegularFileWithinTheSizeCapIsRead) {
    testsupport::TempFolder temp;
    const std::string valid = R"({"width": 1600, "height": 900})";
    const auto padded = [&valid](std::uintmax_t size) {
        // Spaces after the JSON keep it valid, so only the size tells the two cases apart. The
        // size must not be below the text's own length, or the unsigned subtraction wraps.
        return valid + std::string(static_cast<std::size_t>(size) - valid.size(), ' ');
    };
    struct Case {
        const char* name;
        std::string text;
        WindowState expected;
    };
    const Case cases[] = {
        {"at the cap", padded(WindowState::kMaxFileBytes), {1600, 900, false}},
        {"one byte over", padded(WindowState::kMaxFileBytes + 1), {}},
    };
    for (const Case& c : cases) {
        temp.Write("case.json", c.text);
        engine::LogCapture log;
        EXPECT_EQ(WindowState::Load(temp.Path() / "case.json"), c.expected) << c.name;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.expected == WindowState{} ? 1 : 0) << c.name;
    }

    const auto folder = temp.Path() / "folder.json";
    std::filesystem::create_directory(folder);
    engine::LogCapture log;
    // Unlike a missing file, a folder in its place is worth a warning.
    EXPECT_EQ(WindowState::Load(folder), WindowState{});
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST(WindowStateFile, AFifoInThePlaceOfTheFileDoesNotHoldStartUp) {
    testsupport::TempFolder temp;
    const auto fifo = temp.Path() / "window.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading normally blocks until a writer comes, so Load runs on its own
    // thread. The future's destructor waits for that thread, so a stuck Load would also keep the
    // test from ending.
    auto load = std::async(std::launch::async, [&fifo] { return WindowState::Load(fifo); });
    if (load.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Release the reader so the test can end.
        const int writer = open(fifo.c_str(), O_WRONLY);
        close(writer);
        FAIL() << "Load waited on the FIFO";
    }
    EXPECT_EQ(load.get(), WindowState{});
}

}  // namespace
