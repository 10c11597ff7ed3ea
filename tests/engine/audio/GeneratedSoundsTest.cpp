/*
 * Checks the generated clips against the definitions they come from, then runs the synthesiser
 * itself on small definitions. The GeneratedSounds tests take names and timing from Sounds.json,
 * read the matching WAV files and measure level, length and edges. The SynthTool tests write a
 * definition file into a temporary folder, start the tool as a separate process and judge it by
 * exit status and output files. Reading goes through ReadWav, whose error text must be empty
 * before the samples are used.
 */
#include "tests/engine/audio/WavFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using audiotest::ReadWav;
using audiotest::WavFile;
using nlohmann::json;

const std::filesystem::path kSoundsDir = RINGBLADE_GENERATED_SOUNDS_DIR;

// A missing or malformed file makes json::parse throw, which fails the calling test.
json Definitions() {
    std::ifstream in(RINGBLADE_TEST_ASSETS "/Audio/Sounds.json");
    return json::parse(in);
}

// Root mean square on a scale where 1 is full level. The sum is a double because a loud sample
// squared is already about 1.07e9, so an int would overflow within a few samples. With no samples
// the result is NaN, which fails the caller's greater-than check.
double Rms(const WavFile& wav) {
    double sum = 0.0;
    for (auto s : wav.samples)
        sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(wav.samples.size())) / 32768.0;
}

// Working in int matters for -32768, whose magnitude 32768 does not fit in 16 bits.
int Peak(const WavFile& wav) {
    int peak = 0;
    for (auto s : wav.samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Largest jump between neighbouring samples, the yardstick for the loop seam. Starting at index 1
// makes it 0 for an empty or one-sample file.
int LargestStep(const WavFile& wav) {
    int step = 0;
    for (std::size_t i = 1; i < wav.samples.size(); ++i) {
        step = std::max(step, std::abs(wav.samples[i] - wav.samples[i - 1]));
    }
    return step;
}

// ASSERT_EQ leaves only this helper, not the test that called it, so callers check wav.error again
// before touching samples.
void ExpectPlayableFormat(const WavFile& wav, const std::string& name) {
    ASSERT_EQ(wav.error, "") << name;
    EXPECT_EQ(wav.channels, 1) << name;
    EXPECT_EQ(wav.sampleRate, 44100) << name;
    EXPECT_EQ(wav.bitsPerSample, 16) << name;
    EXPECT_GT(Rms(wav), 0.02) << name << " is (nearly) silent";
    EXPECT_LT(Peak(wav), 32000) << name << " reaches full scale";
    EXPECT_GT(Peak(wav), 8000) << name << " is not normalised";
}

TEST(GeneratedSounds, EveryOneShotIsAShortCleanWav) {
    const json defs = Definitions();
    ASSERT_FALSE(defs.at("sounds").empty());
    for (const json& sound : defs.at("sounds")) {
        const std::string name = sound.at("name");
        const WavFile wav = ReadWav(kSoundsDir / (name + ".wav"));
        ExpectPlayableFormat(wav, name);
        if (!wav.error.empty())
            continue;
        EXPECT_GT(wav.Seconds(), 0.02) << name;
        EXPECT_LT(wav.Seconds(), 2.0) << name;
        // Starting or stopping away from zero clicks.
        EXPECT_LT(std::abs(wav.samples.front()), 100) << name;
        EXPECT_LT(std::abs(wav.samples.back()), 100) << name;
    }
}

TEST(GeneratedSounds, MusicLoopsLastTheirBarsAndJoinSeamlessly) {
    const json defs = Definitions();
    ASSERT_FALSE(defs.at("music").empty());
    for (const json& music : defs.at("music")) {
        const std::string name = music.at("name");
        const WavFile wav = ReadWav(kSoundsDir / (name + ".wav"));
        ExpectPlayableFormat(wav, name);
        if (!wav.error.empty())
            continue;
        // Absent values count as 4, so with neither given there are 16 beats; at 120 bpm that is 8
        // seconds or 352800 samples. The tolerance of one sample leaves room for rounding.
        const double beats = music.value("bars", 4) * music.value("beatsPerBar", 4);
        const double seconds = beats * 60.0 / music.at("bpm").get<double>();
        EXPECT_NEAR(static_cast<double>(wav.samples.size()), seconds * 44100.0, 1.0) << name;
        // The jump from the last sample back to the first is no bigger than the loop's own steps.
        const int seam = std::abs(wav.samples.back() - wav.samples.front());
        EXPECT_LE(seam, LargestStep(wav)) << name;
        // An absolute limit as well, since a loop with one large step inside would pass the
        // relative check with an equally large seam.
        EXPECT_LT(seam, 2000) << name;
    }
}

class SynthTool : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("ringblade-synth-test-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left, so an old output file can't pass for a new
        // one.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    int Run(const std::string& definitions) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the tool reads it.
        std::ofstream(dir / "defs.json") << definitions;
        const std::string command = std::string("\"") + RINGBLADE_SYNTH_PATH + "\" \"" +
                                    (dir / "defs.json").string() + "\" \"" + (dir / "out").string() +
                                    "\" >/dev/null 2>&1";
        return std::system(command.c_str());
    }
    std::filesystem::path dir;
};

TEST_F(SynthTool, RendersTheDefinedLengthsAtTheDefinedPeak) {
    ASSERT_EQ(Run(R"({"sounds": [{"name": "Beep", "peak": 0.5, "voices": [
                        {"wave": "square", "note": "A4", "length": 0.2, "release": 0.1}]}],
                      "music": [{"name": "Loop", "bpm": 120, "bars": 1, "tracks": [
                        {"wave": "triangle", "steps": "C4 - - - E4 - G4 -"}]}]})"),
              0);
    const WavFile beep = ReadWav(dir / "out" / "Beep.wav");
    ASSERT_EQ(beep.error, "");
    EXPECT_NEAR(beep.Seconds(), 0.31, 0.001);  // gate + release + a short tail
    // 0.5 * 32767 is 16383.5, so peaks from 16382 to 16385 pass.
    EXPECT_NEAR(Peak(beep), 0.5 * 32767, 2);
    const WavFile loop = ReadWav(dir / "out" / "Loop.wav");
    ASSERT_EQ(loop.error, "");
    // Four beats of half a second make 2 seconds, and 2 * 44100 = 88200.
    EXPECT_EQ(loop.samples.size(), 88200u);  // one 4/4 bar at 120 bpm
}

TEST_F(SynthTool, BadDefinitionsFailTheBuildStep) {
    // Each entry is wrong in its own way: broken syntax, unknown wave, unknown note, repeated
    // name, a name that leads out of the output folder, steps that don't fit the bar, no sounds.
    const std::vector<std::string> bad = {
        "{ not json",
        R"({"sounds": [{"name": "A", "voices": [{"wave": "organ"}]}]})",
        R"({"sounds": [{"name": "A", "voices": [{"note": "H4"}]}]})",
        R"({"sounds": [{"name": "A", "voices": [{}]}, {"name": "A", "voices": [{}]}]})",
        R"({"sounds": [{"name": "../A", "voices": [{}]}]})",
        R"({"music": [{"name": "M", "bars": 1, "tracks": [{"steps": "C4 . ."}]}]})",  // 3 steps into 16
        R"({"sounds": []})",
    };
    for (const auto& text : bad) {
        EXPECT_NE(Run(text), 0) << text;
        // The repeated-name entry starts with a valid A, so this also demands that the tool
        // rejects the whole definition before writing its first clip.
        EXPECT_FALSE(std::filesystem::exists(dir / "out" / "A.wav")) << text;
    }
}

}  // namespace
