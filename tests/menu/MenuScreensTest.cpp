// The menu's screens drawn from the shipped art, in a portrait and a landscape window and in
// languages of other scripts: every picture and text is found (nothing logged), and the frames are
// kept in the build folder (menu-screens/) for a person to look at.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "menu/KeyBindingsPanel.h"
#include "menu/MenuFixture.h"
#include "shell/Languages.h"

#include <filesystem>

namespace {

class MenuScreensTest : public testsupport::MenuFixture {
  protected:
    void SetUp() override {
        options.screenshot = (folder / "unused.png").string();
        std::filesystem::create_directories(folder);
        MenuFixture::SetUp();
    }
    const std::filesystem::path folder = std::filesystem::path(RINGBLADE_TEST_BINARY_DIR) / "menu-screens";
};

TEST_F(MenuScreensTest, TheMenuAndItsPanelsDrawFromTheShippedArtInEveryShapeAndScript) {
    const struct {
        Languages language;
        glm::ivec2 size;
    } cases[] = {{Languages::Korean, {720, 1280}},
                 {Languages::Russian, {1280, 720}},
                 {Languages::Japanese, {1920, 1080}},
                 {Languages::German, {720, 1280}}};
    for (const auto& c : cases) {
        engine::PlayerPrefs::SetString(LanguagePick::kStoredKey, LanguagePick::Name(c.language));
        engine::LogCapture log;
        Restart(c.size);
        Frames(30);
        const std::string base = std::string(LanguagePick::Name(c.language)) + "-" +
                                 std::to_string(c.size.x) + "x" + std::to_string(c.size.y);
        ASSERT_TRUE(session->SaveScreenshot(folder / (base + "-menu.png")));
        Menu().ClickSettingPanel();
        Frames(60);
        ASSERT_TRUE(session->SaveScreenshot(folder / (base + "-settings.png")));
        session->scene().FindObjectsOfType<KeyBindingsPanel>(true).front()->Show();
        Frames(2);
        ASSERT_TRUE(session->SaveScreenshot(folder / (base + "-keys.png")));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << base;
        for (const std::string& line : log.Messages(engine::LogLevel::Error))
            ADD_FAILURE() << line;
    }
}

}  // namespace
