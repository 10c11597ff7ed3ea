/*
 * Checks that a settings store whose folder or file refuses writes still opens, serves what was
 * stored and keeps new values in memory. The parent prepares a temporary folder, in most cases
 * with a store holding coins = 300, and then takes write permission away. A death-test child gives
 * up root, which would ignore permission bits, runs the checks and answers through its exit code.
 */
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace engine {
namespace {

constexpr auto kUnwritablePlain = SettingNamespace::Plain;

struct Case {
    const char* name;
    bool storeExists;
    mode_t folderMode;
    mode_t fileMode;
};

// Runs in the child, without root: the store must open in memory with what the file held, say so once,
// take writes for the run and leave the file exactly as it was.
int CheckUnwritable(const std::filesystem::path& file, bool storeExists) {
    // Read before Open, so a change made by opening, writing or closing shows in the comparison at
    // the end.
    const std::string before = testsupport::ReadFileBytes(file);
    LogCapture log;
    SettingsStore store;
    const auto fail = [](const char* what) {
        std::fprintf(stderr, "%s\n", what);
        return 1;
    };
    if (!store.Open(file))
        return fail("Open failed");
    if (store.Persistent())
        return fail("claims to keep writes on disk");
    // Also guards the next check, which indexes the first warning.
    if (log.Count(LogLevel::Warning) != 1 || log.Count(LogLevel::Error) != 0)
        return fail("not exactly one warning line");
    if (log.Messages(LogLevel::Warning)[0].find("progress will not be saved") == std::string::npos)
        return fail("the warning does not say progress is not saved");
    if (storeExists && store.GetInt(kUnwritablePlain, "coins") != 300)
        return fail("the stored value was not read");
    if (!store.SetInt(kUnwritablePlain, "coins", 301) || store.GetInt(kUnwritablePlain, "coins") != 301)
        return fail("a write in memory was lost");
    store.Close();
    if (testsupport::ReadFileBytes(file) != before)
        return fail("the file changed");
    return 0;
}

TEST(SettingsUnwritableTest, StoresThatCannotBeWrittenKeepSettingsInMemory) {
    // In this style the child starts the test binary afresh and repeats the setup up to its own
    // EXPECT_EXIT.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Case cases[] = {
        {"read-only folder", true, 0555, 0644},
        {"read-only folder without a store", false, 0555, 0644},
        {"read-only file", true, 0777, 0444},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder temp;
        // Without root, the child needs search permission here to reach the data folder.
        std::filesystem::permissions(temp.Path(), std::filesystem::perms(0755));
        const auto data = temp / "data";
        std::filesystem::create_directory(data);
        const auto file = data / "settings.db";
        if (c.storeExists) {
            SettingsStore store;
            ASSERT_TRUE(store.Open(file));
            ASSERT_TRUE(store.SetInt(kUnwritablePlain, "coins", 300));
            store.Close();
            // With no write-ahead log left, the value 300 must be in the main file itself.
            ASSERT_FALSE(std::filesystem::exists(data / "settings.db-wal"));
            chmod(file.c_str(), c.fileMode);
        }
        // Comes after the store is built, because 0555 allows entering and listing the folder but
        // not creating files in it.
        chmod(data.c_str(), c.folderMode);
        EXPECT_EXIT(
            {
                if (!testsupport::DropRoot())
                    std::_Exit(3);
                std::_Exit(CheckUnwritable(file, c.storeExists));
            },
            ::testing::ExitedWithCode(0), "");
        // Entries cannot be deleted from a folder without write permission, so it is given back
        // before `temp` goes.
        chmod(data.c_str(), 0755);
    }
}

}  // namespace
}  // namespace engine
