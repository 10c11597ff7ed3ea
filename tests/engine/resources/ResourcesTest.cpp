/*
 * Checks how assets are found by logical path beneath a root folder, and which failures are
 * logged. The fixture points the static root at a temporary folder and puts the old one back
 * afterwards; each test writes files there and then asks for them by name. Text and images are
 * looked up under Resources, scene data under Scene. Log captures separate the quiet misses from
 * the refusals that must leave an error.
 */
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The root is static and outlives a test, so it is kept here for TearDown to restore;
        // otherwise later tests would look in a deleted folder.
        previousRoot_ = Resources::Root();
        Resources::SetRoot(assets_.Path());
    }
    void TearDown() override { Resources::SetRoot(previousRoot_); }

    testsupport::TempFolder assets_;
    std::filesystem::path previousRoot_;
};

TEST_F(ResourcesTest, TextAssetsByLogicalPath) {
    assets_.Write("Resources/Cfg/RankCfg.json", R"([{"RankId":1}])");
    assets_.Write("Resources/Cfg/RankCfg.txt", "the json file wins");
    assets_.Write("Resources/Cfg/Notes.txt", "plain");
    assets_.Write("Resources/Cfg/Keys.properties", "a=b");
    // The first three bytes are the UTF-8 byte order mark. LoadText drops them, so this five-byte
    // file comes back as the two characters {}.
    assets_.Write("Resources/Cfg/Bom.json", "\xEF\xBB\xBF{}");
    assets_.Write("Resources/Cfg/Empty.json", "");

    LogCapture log;
    EXPECT_EQ(Resources::LoadText("Cfg/RankCfg"), R"([{"RankId":1}])");
    EXPECT_EQ(Resources::LoadText("Cfg/Notes"), "plain");
    EXPECT_EQ(Resources::LoadText("Cfg/Keys"), "a=b");
    EXPECT_EQ(Resources::LoadText("Cfg/Bom"), "{}");
    // An empty file that exists gives an empty string, which callers can tell from the nullopt of
    // a missing asset.
    EXPECT_EQ(Resources::LoadText("Cfg/Empty"), "");
    // The logical path has no extension, and a missing asset is left to the caller to report.
    EXPECT_EQ(Resources::LoadText("Cfg/RankCfg.json"), std::nullopt);
    EXPECT_EQ(Resources::LoadText("Cfg/Missing"), std::nullopt);
    // Cfg exists but is a folder, and that counts as a miss, not an error.
    EXPECT_EQ(Resources::LoadText("Cfg"), std::nullopt);
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(ResourcesTest, ImagesResolveToSvgThenPng) {
    const auto svg = assets_.Write("Resources/Skins/skin1.svg", "<svg/>");
    assets_.Write("Resources/Skins/skin1.png", "png");
    // The @2x is an ordinary part of the file name, and callers pass it in the logical path.
    const auto png = assets_.Write("Resources/CountryIcos/KR@2x.png", "png");
    EXPECT_EQ(Resources::ResolveImage("Skins/skin1"), svg);
    EXPECT_EQ(Resources::ResolveImage("CountryIcos/KR@2x"), png);
    EXPECT_EQ(Resources::ResolveImage("CountryIcos/ZZ@2x"), std::nullopt);
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheAssetsFolderAreRefused) {
    // This file sits at the root, outside Resources. Both ../secret and Cfg/../../secret would
    // reach it once .json is added, so their nullopt shows a refusal and not just an absent file.
    assets_.Write("secret.json", "{}");
    assets_.Write("Resources/..x.json", "dots in a name are fine");
    const std::string cases[] = {"../secret", "Cfg/../../secret",       "/etc/passwd", "..", "",
                                 "Cfg/..",    std::string("Cfg\0/x", 6)};
    // The last path is built with an explicit length of 6 to keep its embedded NUL; a plain
    // literal would end at Cfg.
    for (const std::string& path : cases) {
        LogCapture log;
        EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
        EXPECT_EQ(Resources::ResolveImage(path), std::nullopt) << path;
        EXPECT_EQ(Resources::SceneData(path), std::nullopt) << path;
        // One error from each of the three calls above.
        EXPECT_EQ(log.Count(LogLevel::Error), 3) << path;
    }
    EXPECT_EQ(Resources::LoadText("..x"), "dots in a name are fine");
}

TEST_F(ResourcesTest, OversizedTextIsRefused) {
    // One byte over the limit, the smallest size that must be refused.
    assets_.Write("Resources/Big.txt", std::string(Resources::kMaxTextBytes + 1, 'a'));
    LogCapture log;
    EXPECT_EQ(Resources::LoadText("Big"), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(ResourcesTest, SceneData) {
    assets_.Write("Scene/Match.json", R"({"botCount":[4,7],"clock":150.0})");
    assets_.Write("Scene/Broken.json", R"({"botCount":[4,)");
    // The 200 brackets are balanced, so this is well-formed JSON and is refused for its nesting
    // depth alone.
    assets_.Write("Scene/Deep.json", std::string(200, '[') + std::string(200, ']'));

    EXPECT_EQ(Resources::ScenePath("Match"), assets_.Path() / "Scene" / "Match.json");
    const auto match = Resources::SceneData("Match");
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ((*match)["botCount"][1], 7);

    for (const char* name : {"Broken", "Missing", "Deep"}) {
        // A new capture for each name keeps the count of one from adding up across the loop.
        LogCapture log;
        EXPECT_EQ(Resources::SceneData(name), std::nullopt) << name;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << name;
    }
    LogCapture log;
    Resources::SceneData("Missing");
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Scene data not found: " + (assets_.Path() / "Scene/Missing.json").string()));
}

}  // namespace
}  // namespace engine
