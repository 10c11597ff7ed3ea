/*
 * Checks how the game list is fetched from the service, validated, cached as ownAdCfg.json and
 * filtered before use. A test sets listStatus and listBody for the loopback service, calls Load,
 * and then compares the list in memory, the file on disk, the log and the number of requests. The
 * outcomes differ: a failed fetch falls back to the cached file, a good answer replaces it, and an
 * empty answer leaves no list for the run. The list and the installed-game lookups are kept
 * between calls, so each test starts by resetting both.
 */
#include "ads/OwnAdNetCfg.h"

#include "OwnAdFixture.h"
#include "ads/InstalledApps.h"
#include "engine/core/Log.h"
#include "net/ServiceEndpoints.h"
#include "shell/AppInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Zanth::OwnAd::InstalledApps;
using Zanth::OwnAd::OwnAdCfg;
using Zanth::OwnAd::OwnAdNetCfg;

// A file that cannot be opened gives an empty string, so a missing cache file fails the comparison
// with the expected text.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A null list and an empty one both give no names; where the difference matters, a test compares
// the pointer itself.
std::vector<std::string> Names(const std::vector<OwnAdCfg>* list) {
    std::vector<std::string> names;
    if (list)
        for (const OwnAdCfg& cfg : *list)
            names.push_back(cfg.appName);
    return names;
}

class OwnAdNetCfgTest : public testsupport::OwnAdFixture {
  protected:
    void SetUp() override {
        // The base SetUp comes first because it starts the server whose address is used below.
        OwnAdFixture::SetUp();
        savedService = ServiceEndpoints::Current().service;
        ServiceEndpoints::Current().service = server.Url();
        OwnAdNetCfg::ResetForTests();
        InstalledApps::SetFoldersForTests(std::vector<std::filesystem::path>{folder.Path() / "apps"});
    }
    void TearDown() override {
        // The endpoint settings are shared by the whole process, so the saved address is put back
        // for the tests that follow.
        ServiceEndpoints::Current().service = savedService;
        OwnAdNetCfg::ResetForTests();
        InstalledApps::ResetForTests();
        OwnAdFixture::TearDown();
    }
    /// Loads the list and runs until its completion (or the answer) has come.
    int Load() {
        // Counting the calls, instead of setting a flag, lets a test tell one completion from none
        // and from a repeated one.
        int finished = 0;
        OwnAdNetCfg::Instance().LoadAdCfg([&] { ++finished; });
        RunIdle();
        return finished;
    }
    std::string savedService;
};

// Whatever fails, the cached list stays on disk as it was and is the one used, with one log line.
TEST_F(OwnAdNetCfgTest, AFailedFetchKeepsTheCachedListAndSaysWhyOnce) {
    const std::string cached =
        "[" + testsupport::GameJson("Cached", "com.maker.cached", "http://h/c.gif") + "]";
    struct Case {
        const char* name;
        int status;
        std::string body;
    };
    // The first three cases fail by status; the others arrive with status 200 and have to be
    // rejected by their content, from cut-off JSON to an entry with a field of the wrong type.
    const Case cases[] = {
        {"bad request", 400, R"({"error":"field package is not acceptable"})"},
        {"not found", 404, "<html>404</html>"},
        {"server error", 500, R"({"error":"the game list is broken"})"},
        {"an error object", 200, R"({"error":"x"})"},
        {"broken text", 200, "[{\"appName\":"},
        {"games without package ids", 200, R"([{"appName":"A","title":"t"}])"},
        {"a list of numbers", 200, "[1,2]"},
        {"a number for a name", 200, R"([{"appName":3,"packageName":"com.a.b"}])"},
    };
    for (const Case& c : cases) {
        // Dropping the list in memory and rewriting the file makes each case start from the cached
        // copy, so no result is carried over from the case before.
        OwnAdNetCfg::ResetForTests();
        folder.Write("ownAdCfg.json", cached);
        listStatus = c.status;
        listBody = c.body;
        engine::LogCapture log;
        // The completion is called after a failure too, so a caller waiting for the list is not
        // left hanging.
        EXPECT_EQ(Load(), 1) << c.name;
        EXPECT_EQ(Names(OwnAdNetCfg::Instance().GetOwnAdCfg()), std::vector<std::string>{"Cached"}) << c.name;
        EXPECT_EQ(ReadText(folder.Path() / "ownAdCfg.json"), cached) << c.name;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << c.name;
    }
}

TEST_F(OwnAdNetCfgTest, AGoodListIsCachedAsSentWithoutThisGameOrInstalledOnes) {
    const std::string self = AppInfo::Instance().BUNDLE_ID;
    folder.Write("apps/com.maker.installed.desktop", "[Desktop Entry]\nName=Installed\n");
    folder.Write("a.gif", "old");
    folder.Write("b.gif", "kept");
    folder.Write("notes.png", "other");
    listBody = "[" + testsupport::GameJson("Self", self, "http://h/files/self.gif") + "," +
               testsupport::GameJson("Installed", "com.maker.installed", "http://h/files/i.gif") + "," +
               testsupport::GameJson("Pebble", "com.maker.pebble", "http://h/files/b.gif?v=2") + "," +
               testsupport::GameJson("Comet", "com.maker.comet", "") + "]";
    EXPECT_EQ(Load(), 1);
    EXPECT_EQ(lastForm,
              "package=" + self + "&version_code=" + AppInfo::Instance().BundelVersionCode + "&type=1");
    EXPECT_EQ(Names(OwnAdNetCfg::Instance().GetOwnAdCfg()), (std::vector<std::string>{"Pebble", "Comet"}));
    // The file holds the full answer, including this game and the installed one; they are left out
    // of the list in use, not out of the cache.
    EXPECT_EQ(ReadText(folder.Path() / "ownAdCfg.json"), listBody + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "a.gif")) << "no game names it any more";
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "b.gif"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "notes.png")) << "only banner files are cleaned";
}

TEST_F(OwnAdNetCfgTest, AnEmptyAnswerEndsTheListForTheRun) {
    // A usable cached list is present on purpose: unlike a failed fetch, an empty answer must not
    // fall back to it.
    folder.Write("ownAdCfg.json", "[" + testsupport::GameJson("Cached", "com.maker.cached", "") + "]");
    listBody = "[]";
    EXPECT_EQ(Load(), 0) << "no completion after an empty answer";
    EXPECT_TRUE(OwnAdNetCfg::isNetDataSetNull);
    EXPECT_EQ(OwnAdNetCfg::Instance().GetOwnAdCfg(), nullptr);
    const int asked = server.requests.load();
    EXPECT_EQ(Load(), 0);
    EXPECT_EQ(server.requests.load(), asked) << "nothing is asked again in the run";
}

TEST_F(OwnAdNetCfgTest, NoFetchOnceEveryBannerOfTheListIsCached) {
    listBody = "[" + testsupport::GameJson("Pebble", "com.maker.pebble", "http://h/files/p.gif") + "]";
    ASSERT_EQ(Load(), 1);
    // The entry is stored under the exact gifLink of the only game, which makes every banner of
    // the list count as cached.
    Zanth::BestGifCache::Instance().AddCache("http://h/files/p.gif",
                                             engine::GifDecoder::Decode(testsupport::BannerGif(2)).animation);
    const int asked = server.requests.load();
    EXPECT_EQ(Load(), 1);
    EXPECT_EQ(server.requests.load(), asked);
    EXPECT_TRUE(Zanth::GIFPlay::IsHadLoadComplete);
}

TEST_F(OwnAdNetCfgTest, InstalledGamesAreFoundByTheirDesktopEntryAndOnlyPlainIdsAreLookedUp) {
    folder.Write("apps/com.maker.here.desktop", "[Desktop Entry]\n");
    // This entry lies one folder above "apps", so joining "../escape" to the lookup folder would
    // find it and wrongly report a game as installed.
    folder.Write("escape.desktop", "[Desktop Entry]\n");
    engine::LogCapture log;
    EXPECT_TRUE(InstalledApps::IsInstallApp("com.maker.here", ""));
    EXPECT_FALSE(InstalledApps::IsInstallApp("com.maker.away", ""));
    for (const char* unsafe : {"..", "../escape", "a%2Fb", ".x"})
        EXPECT_FALSE(InstalledApps::IsInstallApp(unsafe, "")) << unsafe;
    // One error for each of the four unsafe ids; the well-formed id that was merely not found logs
    // nothing.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
    EXPECT_FALSE(InstalledApps::IsInstallApp("", ""));
    // The earlier positive answer must outlive its file, since it is remembered and not looked up
    // again.
    std::filesystem::remove(folder.Path() / "apps/com.maker.here.desktop");
    EXPECT_TRUE(InstalledApps::IsInstallApp("com.maker.here", "")) << "kept for the run";
}

}  // namespace
