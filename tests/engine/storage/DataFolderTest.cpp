/*
 * Checks which data folder is chosen from an override, XDG_DATA_HOME and HOME, and with what
 * permissions it is created. Environment changes are confined to scoped objects, so each case
 * starts from known variables and the process gets its own values back. The chosen folder can also
 * be held in static state, which the last test sets, resets and resolves again.
 */
#include "engine/storage/DataFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
  public:
    // The old value is copied into a string before the variable changes, since setenv may
    // invalidate the pointer getenv returned. Only the name's pointer is kept, so the name must
    // outlive the object; the callers pass literals.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // A variable that was absent is removed again, not left behind as an empty one.
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, possibly over a later change.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

unsigned Mode(const std::filesystem::path& p) {
    // Zero-initialised, so after a failed stat the function returns 0, which matches neither mode
    // the tests expect.
    struct stat info {};
    EXPECT_EQ(stat(p.c_str(), &info), 0) << p;
    // Keeps the nine permission bits and drops the file type: a directory's 040700 becomes 0700.
    return info.st_mode & 0777u;
}

TEST(DataFolderTest, PicksTheFolderAndCreatesItPrivately) {
    testsupport::TempFolder temp;
    const std::string home = (temp / "home").string();
    const std::string xdg = (temp / "xdg").string();
    struct Case {
        const char* name;
        std::optional<std::string> xdgDataHome;
        std::optional<std::filesystem::path> overridePath;
        std::filesystem::path expected;
    } cases[] = {
        {"xdg set", xdg, std::nullopt, temp / "xdg" / "ringblade"},
        {"xdg unset", std::nullopt, std::nullopt, temp / "home" / ".local" / "share" / "ringblade"},
        {"xdg empty", std::string(), std::nullopt, temp / "home" / ".local" / "share" / "ringblade"},
        {"xdg relative", std::string("relative/dir"), std::nullopt,
         temp / "home" / ".local" / "share" / "ringblade"},
        {"override wins", xdg, temp / "custom" / "data", temp / "custom" / "data"},
    };
    ScopedEnv homeEnv("HOME", home);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgDataHome);
        const auto folder = DataFolder::Resolve(c.overridePath);
        EXPECT_EQ(folder, c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        EXPECT_EQ(Mode(folder), 0700u);
        EXPECT_EQ(Mode(folder.parent_path()), 0700u);  // created parents are private too
        // Several cases share these folders. Removing them makes Resolve create the folder anew
        // each time, so the mode checks never see an earlier case's result.
        std::filesystem::remove_all(temp / "home");
        std::filesystem::remove_all(temp / "xdg");
    }
}

TEST(DataFolderTest, LeavesAnExistingFolderAsItIs) {
    testsupport::TempFolder temp;
    const auto existing = temp / "shared";
    std::filesystem::create_directory(existing);
    // Set with chmod because the mode given by create_directory depends on the umask.
    chmod(existing.c_str(), 0755);
    // The trailing slash must be gone from the result: as paths, shared/ and shared do not compare
    // equal.
    EXPECT_EQ(DataFolder::Resolve(existing.string() + "/"), existing);
    EXPECT_EQ(Mode(existing), 0755u);
}

TEST(DataFolderTest, SetAndGetHoldTheGameFolder) {
    testsupport::TempFolder temp;
    DataFolder::Set(temp.Path());
    EXPECT_EQ(DataFolder::Get(), temp.Path());
    // Drops the held folder, so the next Get has to work it out from the environment.
    DataFolder::Reset();
    ScopedEnv xdgEnv("XDG_DATA_HOME", (temp / "xdg").string());
    EXPECT_EQ(DataFolder::Get(), temp / "xdg" / "ringblade");
    // Leaves no path into the temporary folder for later tests.
    DataFolder::Reset();
}

}  // namespace
}  // namespace engine
