/*
 * Switches Localization between languages whose JSON files are written into a temporary asset
 * folder, then checks the texts, the log and the change event. Localization and Resources keep
 * static state, so the fixture points the resource root at its own folder, resets the language and
 * undoes both afterwards. Files are read when a language is set, so a test writes its files first
 * and calls SetLanguage next.
 */
#include "engine/core/Log.h"
#include "engine/locale/Format.h"
#include "engine/locale/Localization.h"
#include "engine/resources/Resources.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class LocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previousRoot_ = Resources::Root();
        Resources::SetRoot(assets_.Path());
        Localization::Reset();
        assets_.Write("Localization/English.json", "{}");
        assets_.Write("Localization/Korean.json", R"({"Killed : {0}":"처치 : {0}","loading":"로딩 중"})");
        // The handler captures the fixture, so the subscription must not fire once the test object
        // is gone.
        Localization::LanguageChanged().Subscribe([this] { ++changes_; });
    }
    void TearDown() override {
        Localization::Reset();
        // The root is shared by the whole process; without this, later tests would look in a
        // deleted folder.
        Resources::SetRoot(previousRoot_);
    }

    testsupport::TempFolder assets_;
    std::filesystem::path previousRoot_;
    int changes_ = 0;
};

TEST_F(LocalizationTest, TranslatesWithFallbacks) {
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    // Replaces the fixture's file before the switch. The empty "blank" falls back to the default
    // text without a warning, while the number and the list are the two entries the warning
    // counts.
    assets_.Write("Localization/Korean.json",
                  R"({"Killed : {0}":"처치 : {0}","loading":"로딩 중","blank":"","count":5,"list":["x"]})");
    LogCapture log;
    Localization::SetLanguage("Korean");
    EXPECT_EQ(Localization::CurrentLanguage(), "Korean");
    EXPECT_EQ(Localization::Translate("loading", "Loading..."), "로딩 중");
    EXPECT_EQ(Format(Localization::Translate("Killed : {0}"), 3), "처치 : 3");
    EXPECT_EQ(Localization::Translate("Best", "Best : {0}"), "Best : {0}");
    EXPECT_EQ(Localization::Translate("Best"), "Best");
    EXPECT_EQ(Localization::Translate("blank", "Blank"), "Blank");
    EXPECT_EQ(Localization::Translate("count", "Count"), "Count");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Localization: 2 entries of " +
                                                    (assets_.Path() / "Localization/Korean.json").string() +
                                                    " are not texts and were skipped"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // English.json is an empty object, so getting the default here shows that the Korean texts
    // were dropped.
    Localization::SetLanguage("English");
    EXPECT_EQ(Localization::Translate("loading", "Loading..."), "Loading...");
}

TEST_F(LocalizationTest, FeatureFoldersAddTheirTextsAndTheMainFileWins) {
    // "loading" is also in the main Korean file and "Buy" is not, so one key tests precedence and
    // the other tests merging.
    assets_.Write("Localization/Shop/Korean.json", R"({"Buy":"구매","loading":"다른 텍스트"})");
    assets_.Write("Localization/Ads/Korean.json", "not json");
    assets_.Write("Localization/Ads/English.json", R"({"Buy":"Buy now"})");
    LogCapture log;
    Localization::SetLanguage("Korean");
    EXPECT_EQ(Localization::Translate("Buy"), "구매");
    EXPECT_EQ(Localization::Translate("loading"), "로딩 중");
    EXPECT_EQ(Localization::Translate("Killed : {0}"), "처치 : {0}");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);  // the broken feature file, named once
}

TEST_F(LocalizationTest, ChangeEventFollowsTheName) {
    // English is already current after the reset, so setting it again raises no event.
    Localization::SetLanguage("English");
    EXPECT_EQ(changes_, 0);
    Localization::SetLanguage("Korean");
    EXPECT_EQ(changes_, 1);
    Localization::SetLanguage("Korean");
    EXPECT_EQ(changes_, 1);
    Localization::SetLanguage("English");
    EXPECT_EQ(changes_, 2);
}

TEST_F(LocalizationTest, BrokenLanguageFilesLeaveNoTexts) {
    assets_.Write("Localization/German.json", R"({"loading":)");
    assets_.Write("Localization/French.json", R"(["loading"])");
    // Three ways to fail: cut-off JSON, a root that is not an object, and no file at all. Each
    // round starts from Korean, so a text left over from the previous language would show up. The
    // name still changes even though no texts were loaded.
    for (const char* language : {"German", "French", "Spanish"}) {
        Localization::SetLanguage("Korean");
        LogCapture log;
        Localization::SetLanguage(language);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << language;
        EXPECT_EQ(Localization::CurrentLanguage(), language);
        EXPECT_EQ(Localization::Translate("loading", "Loading..."), "Loading...") << language;
    }
}

TEST_F(LocalizationTest, LanguageNamesCannotPointOutsideTheFolder) {
    // The file lies in the asset root, one level above Localization, so "../Evil" would reach a
    // real file if the name were simply joined to the path.
    assets_.Write("Evil.json", R"({"loading":"pwned"})");
    Localization::SetLanguage("Korean");
    const int before = changes_;
    for (const char* language : {"../Evil", "sub/Korean", "", "/tmp/Evil"}) {
        LogCapture log;
        Localization::SetLanguage(language);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << language;
        EXPECT_EQ(Localization::CurrentLanguage(), "Korean");
        EXPECT_EQ(Localization::Translate("loading"), "로딩 중");
    }
    // A refused name keeps the current language and texts and raises no change event.
    EXPECT_EQ(changes_, before);
}

}  // namespace
}  // namespace engine
