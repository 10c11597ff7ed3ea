// The real `ringblade` program, headless, on data folders in awkward states.

#include "engine/storage/SettingsStore.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// What one run of the program left behind. The exit code stays -1 if the pipe could not be made or
// a signal ended the process, and the quit time stays -1 ms if no "run ended" line was read.
struct GameRun {
    int exitCode = -1;
    std::vector<std::string> lines;
    /// From the "run ended" line to the end of the process: the time quitting took.
    std::chrono::milliseconds quitTime{-1};

    // Counts lines that begin with the prefix: rfind from position 0 can match only there, so
    // "[error] x" counts and "x [error]" does not.
    int Count(std::string_view prefix) const {
        int n = 0;
        for (const std::string& line : lines)
            n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    // Returns the first line with the text anywhere in it, or an empty string, which is why the
    // tests compare the result with "".
    std::string Find(std::string_view part) const {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos)
                return line;
        }
        return {};
    }
};

// Runs the game with `args` (after --headless and --data-dir), optionally as an account without root.
GameRun RunGame(const std::filesystem::path& dataDir, std::vector<std::string> args, bool dropRoot = false) {
    GameRun run;
    int out[2];
    if (pipe(out) != 0)
        return run;
    std::vector<std::string> argv = {RINGBLADE_GAME_BINARY, "--headless", "--data-dir", dataDir.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t child = fork();
    if (child == 0) {
        // Standard output and standard error share the pipe, so log lines are caught whichever one
        // they are written to.
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        // Exit code 126 means the account could not be changed, 127 that the program could not be
        // started. _exit leaves the test process's exit handlers and copied output buffers alone.
        if (dropRoot && !testsupport::DropRoot())
            _exit(126);
        // execv wants a null-terminated array of writable pointers. They point into the strings of
        // argv, which must not change after this.
        std::vector<char*> raw;
        raw.reserve(argv.size() + 1);
        for (std::string& a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        execv(raw[0], raw.data());
        _exit(127);
    }
    // The parent has to close its own write end; otherwise fgets would never see the end of the
    // output and the loop would not finish.
    close(out[1]);
    std::FILE* in = fdopen(out[0], "r");
    char buffer[4096];
    Clock::time_point ended{};
    while (std::fgets(buffer, sizeof buffer, in) != nullptr) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        if (line.find("run ended") != std::string::npos)
            ended = Clock::now();
        run.lines.push_back(std::move(line));
    }
    std::fclose(in);
    int status = 0;
    // Waiting comes after reading to the end: a child blocked on a full pipe could never exit. It
    // also collects the exit status.
    waitpid(child, &status, 0);
    // A default time point means the line was never seen. Otherwise the time runs from reading
    // that line until the process has been collected.
    if (ended != Clock::time_point{})
        run.quitTime = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - ended);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Output(const GameRun& run) {
    std::string all;
    for (const std::string& line : run.lines)
        all += line + "\n";
    return all;
}

// About 21 s of play: past the point where a failed connectivity check ends the match (13-17 s).
const std::vector<std::string> kLongMatch = {"--start", "ffa", "--seed", "3", "--frames", "1300"};

TEST(GameRunTest, QuittingDoesNotWaitForARequestStillInFlight) {
    // On the second frame the connectivity probe to the embedded service is under way.
    testsupport::TempFolder data;
    const GameRun run = RunGame(data.Path(), {"--frames", "2"});
    ASSERT_EQ(run.exitCode, 0) << Output(run);
    // Generous: waiting for the service's read time-out took 5 s.
    EXPECT_LT(run.quitTime.count(), 2000) << Output(run);
}

TEST(GameRunTest, ADamagedServiceDatabaseIsSetAsideAndTheMatchRunsItsCourse) {
    testsupport::TempFolder data;
    const std::string damaged = "this was never a database" + std::string(200, '!');
    data.Write("service.db", damaged);
    const GameRun run = RunGame(data.Path(), kLongMatch);
    ASSERT_EQ(run.exitCode, 0) << Output(run);
    // Exactly one error: the damage is reported once and causes no further errors during the
    // match.
    EXPECT_EQ(run.Count("[error]"), 1) << Output(run);
    EXPECT_NE(run.Find("service.db.corrupt"), "") << Output(run);
    // The damaged file keeps its bytes under the new name, so nothing in it is lost.
    EXPECT_EQ(testsupport::ReadFileBytes(data / "service.db.corrupt"), damaged);
    EXPECT_NE(run.Find("run ended: mode ffa, in a match"), "") << Output(run);

    const GameRun again = RunGame(data.Path(), {"--frames", "2"});
    EXPECT_EQ(again.Count("[error]"), 0) << "the fresh database is sound\n" << Output(again);
}

TEST(GameRunTest, AFolderThatCannotBeWrittenStillStartsAndPlays) {
    testsupport::TempFolder temp;
    // The account without root must be able to pass through this folder to reach the data folder
    // inside.
    std::filesystem::permissions(temp.Path(), std::filesystem::perms(0755));
    const auto data = temp / "data";
    std::filesystem::create_directory(data);
    // A normal run first, so that settings.db exists before the folder becomes read-only and can
    // be compared afterwards.
    ASSERT_EQ(RunGame(data, {"--frames", "2"}).exitCode, 0);
    const std::string settingsBefore = testsupport::ReadFileBytes(data / "settings.db");
    chmod(data.c_str(), 0555);

    // Root is dropped because permission bits do not stop root from writing, and the folder would
    // then not count as read-only.
    const GameRun run = RunGame(data, kLongMatch, true);
    // Made writable again before the first assertion, which could leave the test early and hinder
    // the removal of the folder.
    chmod(data.c_str(), 0755);
    ASSERT_EQ(run.exitCode, 0) << Output(run);
    EXPECT_EQ(run.Count("[warning]"), 1) << Output(run);
    EXPECT_EQ(run.Count("[error]"), 0) << Output(run);
    EXPECT_NE(run.Find("progress will not be saved"), "") << Output(run);
    EXPECT_NE(run.Find("run ended: mode ffa, in a match"), "") << Output(run);
    EXPECT_EQ(testsupport::ReadFileBytes(data / "settings.db"), settingsBefore);
}

}  // namespace
