/*
 * Checks how AppInfo fills itself from Scene/AppInfo.json under the resource root: values in the
 * file win, absent ones keep their defaults, links are built from the other fields, and unusable
 * data gives the defaults plus one logged error. The loaded object is shared, so the root must be
 * set, and any old object reset, before Instance is called.
 */
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "shell/AppInfo.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

class AppInfoTest : public ::testing::Test {
  protected:
    void SetUp() override { AppInfo::ResetForTests(); }
    void TearDown() override {
        AppInfo::ResetForTests();
        engine::Resources::SetRoot("assets");
    }
};

TEST_F(AppInfoTest, ReadsTheSceneDataAndCompletesTheLinks) {
    engine::Resources::SetRoot(RINGBLADE_TEST_ASSETS);
    const AppInfo& info = AppInfo::Instance();
    EXPECT_EQ(info.APP_NAME, "Ringblade");
    EXPECT_EQ(info.BundelVersionCode, "1");
    EXPECT_EQ(info.PLAYSTORE_LINK, "market://details?id=" + info.BUNDLE_ID);
    EXPECT_EQ(info.PLAYSTORE_SHARE_LINK, "https://play.google.com/store/apps/details?id=" + info.BUNDLE_ID);
    EXPECT_EQ(&AppInfo::Instance(), &info);
}

TEST_F(AppInfoTest, EditorValuesReplaceTheBuiltInOnesAndBrokenDataFallsBack) {
    testsupport::TempFolder assets;
    engine::Resources::SetRoot(assets.Path());
    assets.Write("Scene/AppInfo.json", R"({"APP_NAME":"Other","FACEBOOK_ID":"ringblade","TWITTER_LINK":"x",)"
                                       R"("playStoreLinkPrefix":"https://store.example/app/"})");
    EXPECT_EQ(AppInfo::Instance().APP_NAME, "Other");
    EXPECT_EQ(AppInfo::Instance().BUNDLE_ID, "com.ringblade.game");
    EXPECT_EQ(AppInfo::Instance().FACEBOOK_LINK, "https://www.facebook.com/ringblade");
    EXPECT_EQ(AppInfo::Instance().TWITTER_LINK, "https://twitter.com/");  // derived, never read
    EXPECT_EQ(AppInfo::Instance().PLAYSTORE_LINK, "https://store.example/app/com.ringblade.game");

    // A value of the wrong type, text that is not JSON, and no file at all.
    const char* broken[] = {R"({"APP_NAME":3})", "{", nullptr};
    for (const char* text : broken) {
        // Without the reset, Instance would return the object loaded earlier and never see the new
        // file.
        AppInfo::ResetForTests();
        if (text) {
            assets.Write("Scene/AppInfo.json", text);
        } else {
            std::filesystem::remove(assets / "Scene/AppInfo.json");
        }
        // In place before Instance, because the error is logged during the load that the next line
        // sets off.
        engine::LogCapture log;
        EXPECT_EQ(AppInfo::Instance().APP_NAME, "Ringblade") << (text ? text : "missing");
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << (text ? text : "missing");
    }
}

}  // namespace
