#pragma once
// CommandLine: the options of the `ringblade` program.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool demo = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> assetsDir;
    std::optional<std::uint64_t> seed;
    std::optional<long> frames;
    std::optional<std::string> screenshot;
    std::optional<std::string> start;  // ffa | teams | tag
    std::optional<bool> fullscreen;    // --fullscreen / --windowed; unset: as the last run left it
    std::string logLevel = "info";
    /// Set by the log level option; the simulator is quieter than the game when it is not given.
    bool logLevelGiven = false;

    // `ringblade sim`: whole matches played headless by bots and an autopilot, as fast as possible.
    bool sim = false;
    std::string simMode = "ffa";  // ffa | teams | tag
    int simMatches = 1;
    bool simJson = false;
    /// After the matches, the bots' figures by difficulty row.
    bool simBalance = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
