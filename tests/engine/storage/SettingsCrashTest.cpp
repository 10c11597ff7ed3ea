#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/SettingsStore.h"
#include "support/TempFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace engine {
namespace {

struct ChildRun {
    int lastAcknowledged;
    int status;
};

// Starts the writer at `start`, kills it `lifetime` after it started (or, with `afterFirstWrite`, after
// its first acknowledged write, so the kill lands among writes however slow its start-up is), and
// returns the last value it acknowledged (start - 1 when it acknowledged none).
ChildRun RunAndKill(const std::filesystem::path& file, int start, std::chrono::milliseconds lifetime,
                    bool afterFirstWrite) {
    int fds[2];
    EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::string exe = RINGBLADE_PREFS_CRASH_WRITER;
    std::string path = file.string();
    std::string startText = std::to_string(start);
    std::vector<char*> argv = {exe.data(), path.data(), startText.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    EXPECT_EQ(spawned, 0) << exe;

    std::vector<char> pending;
    char buffer[4096];
    ssize_t n;
    // A writer that dies first ends the pipe, so this wait cannot outlast it.
    while (afterFirstWrite && spawned == 0 && pending.size() < sizeof(int) &&
           ((n = read(fds[0], buffer, sizeof(int) - pending.size())) > 0 || (n < 0 && errno == EINTR))) {
        if (n > 0)
            pending.insert(pending.end(), buffer, buffer + n);
    }
    std::this_thread::sleep_for(lifetime);
    if (spawned == 0)
        kill(pid, SIGKILL);

    // Whatever reached the pipe before the kill was acknowledged; read to end of file.
    ChildRun run{start - 1, 0};
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
        if (n > 0)
            pending.insert(pending.end(), buffer, buffer + n);
    }
    close(fds[0]);
    for (std::size_t i = 0; i + sizeof(int) <= pending.size(); i += sizeof(int)) {
        std::memcpy(&run.lastAcknowledged, pending.data() + i, sizeof(int));
    }
    if (spawned == 0)
        waitpid(pid, &run.status, 0);
    return run;
}

struct StoredState {
    std::string integrity;
    int counter;
};

StoredState Inspect(const std::filesystem::path& file) {
    StoredState state{"", -1};
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        state.integrity += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE ns = 0 AND key = 'counter'", -1, &stmt, nullptr);
    if (sqlite3_step(stmt) == SQLITE_ROW)
        state.counter = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return state;
}

TEST(SettingsCrashTest, KilledWriterNeverLosesAnAcknowledgedValue) {
    testsupport::TempFolder folder;
    const auto file = folder / "settings.db";
    RandomStream random(20240611);
    int next = 1;
    int acknowledgedTotal = 0;
    // Short lives, so 200 kills stay within seconds; every other one lands among the writes, the rest
    // wherever the writer is, start-up and the creation of the file included.
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const auto lifetime = std::chrono::milliseconds(random.Range(0, 60));
        const ChildRun run = RunAndKill(file, next, lifetime, round % 2 == 1);
        ASSERT_TRUE(WIFSIGNALED(run.status)) << "writer stopped on its own, status " << run.status;
        if (!std::filesystem::exists(file))
            continue;  // killed before it created the file

        const StoredState stored = Inspect(file);
        ASSERT_EQ(stored.integrity, "ok");
        if (run.lastAcknowledged >= next) {
            ASSERT_GE(stored.counter, run.lastAcknowledged);
            // At most one write can have committed after its acknowledgement went out.
            ASSERT_LE(stored.counter, run.lastAcknowledged + 1);
            acknowledgedTotal += run.lastAcknowledged - next + 1;
        } else if (next > 1) {
            ASSERT_GE(stored.counter, next - 1);
            ASSERT_LE(stored.counter, next);
        }
        next = std::max(next, stored.counter + 1);
    }
    RecordProperty("acknowledgedWrites", acknowledgedTotal);
    EXPECT_GT(acknowledgedTotal, 0) << "the writer never got a write through";

    LogCapture log;
    SettingsStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(store.GetInt(SettingNamespace::Plain, "counter"), next - 1);
}

}  // namespace
}  // namespace engine
