/*
 * Checks that argument lists turn into an options struct or an error text, and that the settings
 * file of a data folder is created, read and preserved. The parser tests pass arguments without a
 * program name; an empty error means the options can be used, a non-empty one means the arguments
 * were refused. The settings tests share a fixture that gives them a fresh temporary folder, and
 * they write raw JSON there before calling Load.
 */
#include "app/AppSettings.h"
#include "app/CommandLine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(CommandLineTest, OptionsAndTheirErrors) {
    auto ok = app::ParseCommandLine({"--headless", "--frames", "600", "--seed", "1", "--data-dir", "/tmp/x",
                                     "--start", "tag", "--log-level", "debug"});
    // An assertion rather than an expectation, because the option checks below only mean something
    // after a successful parse.
    ASSERT_EQ(ok.error, "");
    EXPECT_TRUE(ok.options.headless);
    EXPECT_EQ(ok.options.frames, 600);
    EXPECT_EQ(ok.options.seed, 1u);
    EXPECT_EQ(ok.options.dataDir, "/tmp/x");
    EXPECT_EQ(ok.options.start, "tag");
    EXPECT_EQ(ok.options.logLevel, "debug");

    // Each list breaks one rule: an unknown option, a missing value, a negative count, text after
    // the digits ("12x"), a seed that is no number, an unknown start mode or log level, and two
    // options that contradict each other.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},       {"--frames"},        {"--frames", "-1"},      {"--frames", "12x"},
        {"--seed", "abc"}, {"--start", "race"}, {"--log-level", "loud"}, {"--fullscreen", "--windowed"},
    };
    for (const auto& args : bad)
        EXPECT_NE(app::ParseCommandLine(args).error, "") << args[0];
}

TEST(CommandLineTest, SimSubCommandAndItsErrors) {
    auto ok = app::ParseCommandLine(
        {"sim", "--mode", "tag", "--matches", "3", "--seed", "9", "--json", "--data-dir", "/tmp/y"});
    ASSERT_EQ(ok.error, "");
    EXPECT_TRUE(ok.options.sim);
    EXPECT_EQ(ok.options.simMode, "tag");
    EXPECT_EQ(ok.options.simMatches, 3);
    EXPECT_EQ(ok.options.seed, 9u);
    EXPECT_TRUE(ok.options.simJson);
    EXPECT_EQ(ok.options.dataDir, "/tmp/y");
    EXPECT_FALSE(app::ParseCommandLine({"--headless"}).options.sim);

    // Options of the two forms do not mix: --frames and --start are refused after sim, --mode and
    // --json without it. A match count starts at 1, so 0 and -2 both fail.
    const std::vector<std::vector<std::string>> bad = {
        {"sim", "--mode", "race"},
        {"sim", "--matches", "0"},
        {"sim", "--matches", "-2"},
        {"sim", "--frames", "10"},
        {"sim", "--start", "ffa"},
        {"--mode", "ffa"},
        {"--json"},
        {"play", "--json"},
    };
    for (const auto& args : bad)
        EXPECT_NE(app::ParseCommandLine(args).error, "") << args.front() << " " << args.back();
}

TEST(CommandLineTest, FullscreenOrWindowedIsAChoiceOnlyWhenGiven) {
    EXPECT_EQ(app::ParseCommandLine({}).options.fullscreen, std::nullopt) << "unset: as the last run left it";
    EXPECT_EQ(app::ParseCommandLine({"--fullscreen"}).options.fullscreen, true);
    EXPECT_EQ(app::ParseCommandLine({"--windowed"}).options.fullscreen, false);
    // Repeating the same choice is no conflict, unlike --fullscreen together with --windowed.
    EXPECT_EQ(app::ParseCommandLine({"--windowed", "--windowed"}).error, "");
}

class AppSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("rb-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left, so the missing-file test really
        // starts without a file.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(AppSettingsTest, MissingFileIsCreatedWithDefaults) {
    const app::AppSettings s = app::AppSettings::Load(dir);
    EXPECT_EQ(s.serviceUrl, "");
    ASSERT_TRUE(std::filesystem::exists(dir / app::AppSettings::kFileName));
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it. The extra key "x" must not disturb the known one.
    std::ofstream(dir / app::AppSettings::kFileName) << R"({"serviceUrl": "https://games.example", "x": 1})";
    EXPECT_EQ(app::AppSettings::Load(dir).serviceUrl, "https://games.example");
    std::ofstream(dir / app::AppSettings::kFileName)
        << R"({"ipLocationUrl": "https://where.example", "ipLocationKey": "Ab12"})";
    const app::AppSettings where = app::AppSettings::Load(dir);
    EXPECT_EQ(where.ipLocationUrl, "https://where.example");
    EXPECT_EQ(where.ipLocationKey, "Ab12");
}

TEST_F(AppSettingsTest, BrokenFileKeepsDefaultsAndIsLeftAlone) {
    const std::string broken = "{\"serviceUrl\": ";
    std::ofstream(dir / app::AppSettings::kFileName) << broken;
    // Must exist before Load runs, or the error logged there would not be counted.
    engine::LogCapture capture;
    const app::AppSettings s = app::AppSettings::Load(dir);
    EXPECT_EQ(s.serviceUrl, "");
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
    std::ifstream in(dir / app::AppSettings::kFileName);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Compared as a whole: writing defaults over a file that fails to parse would lose what the
    // user had typed.
    EXPECT_EQ(text, broken);
}

}  // namespace
