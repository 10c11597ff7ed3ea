/*
 * Checks that the notice is created only while PlayerPrefs has no open store: first with a
 * database open, then after closing it, when one text must be visible in the scene.
 */
#include "shell/UnsavedProgressNotice.h"

#include "engine/storage/PlayerPrefs.h"
#include "support/SceneFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

class UnsavedProgressNoticeTest : public testsupport::SceneFixture {
  protected:
    void TearDown() override {
        // PlayerPrefs is static, so a store left open would carry over into the next test.
        engine::PlayerPrefs::Close();
        SceneFixture::TearDown();
    }
    testsupport::TempFolder folder;
};

TEST_F(UnsavedProgressNoticeTest, ShownOnlyWhileSettingsAreNotKeptOnDisk) {
    ASSERT_TRUE(engine::PlayerPrefs::Open(folder / "settings.db"));
    EXPECT_EQ(UnsavedProgressNotice::CreateIfNeeded(*scene), nullptr);
    EXPECT_TRUE(scene->FindObjectsOfType<UnsavedProgressNotice>().empty());

    engine::PlayerPrefs::Close();
    UnsavedProgressNotice* notice = UnsavedProgressNotice::CreateIfNeeded(*scene);
    ASSERT_NE(notice, nullptr);
    Step();
    const auto texts = notice->gameObject().GetComponentsInChildren<engine::Text>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "Progress will not be saved: the settings file cannot be written");
    EXPECT_TRUE(texts[0]->gameObject().activeInHierarchy());
}

}  // namespace
