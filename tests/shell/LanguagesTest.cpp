// The interface language: taken from the locale on the first start, then the stored choice.

#include "engine/locale/Localization.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "shell/Languages.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <cstdlib>
#include <fstream>

namespace {

// Only the part before the region, encoding or modifier decides, in either case of letters. It
// must match a whole code: "kor" is not cut down to "ko", and an unsupported language such as "nl"
// gives English.
TEST(LanguagesTest, TheLocaleNamesTheLanguage) {
    const struct {
        const char* locale;
        Languages language;
    } cases[] = {
        {"ko_KR.UTF-8", Languages::Korean},
        {"pt_BR", Languages::Portuguese},
        {"C", Languages::English},
        {"", Languages::English},
        {"POSIX", Languages::English},
        {"ru_RU.UTF-8@cyrillic", Languages::Russian},
        {"zh_CN.GB2312", Languages::Chinese},
        {"ja", Languages::Japanese},
        {"de-AT", Languages::German},
        {"tr_TR", Languages::Turkish},
        {"FR_fr", Languages::French},
        {"nl_NL.UTF-8", Languages::English},
        {"k", Languages::English},
        {"kor", Languages::English},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguagePick::FromLocale(c.locale), c.language) << '"' << c.locale << '"';
}

TEST(LanguagesTest, TheFirstStartFollowsTheEnvironmentAndLaterStartsTheStoredChoice) {
    testsupport::TempFolder data;
    // A new settings file in an empty folder, so no language is stored yet and the first
    // StartLanguage call really is a first start.
    ASSERT_TRUE(engine::PlayerPrefs::Open(data.Path() / "settings.db"));
    engine::Resources::SetRoot(RINGBLADE_TEST_ASSETS);
    const char* saved = std::getenv("LANG");
    // Copied now, because the setenv calls below may invalidate the pointer from getenv.
    // Afterwards `saved` serves only to tell whether LANG was set.
    const std::string before = saved ? saved : "";
    // Both variables take precedence over LANG, so a value from the developer's machine would hide
    // the one set here.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "ko_KR.UTF-8", 1);
    EXPECT_EQ(LanguagePick::StartLanguage(), Languages::Korean);
    setenv("LANG", "ru_RU.UTF-8", 1);
    EXPECT_EQ(LanguagePick::StartLanguage(), Languages::Korean) << "stored on the first start";
    // Switches the running texts and also stores the choice, as the StartLanguage check below
    // shows.
    LanguagePick::Apply(Languages::Italian);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "Italian");
    EXPECT_EQ(engine::Localization::Translate("Play"), "Gioca");
    EXPECT_EQ(LanguagePick::StartLanguage(), Languages::Italian);
    // LANG still names Russian at this point, so falling back to the environment can be told apart
    // from keeping Italian.
    engine::PlayerPrefs::SetString(LanguagePick::kStoredKey, "Klingon");
    EXPECT_EQ(LanguagePick::StartLanguage(), Languages::Russian) << "an unknown stored name counts as none";
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(LanguagePick::EnvironmentLocale(), "ja_JP.UTF-8") << "LC_ALL goes first";
    unsetenv("LC_ALL");
    // An unset LANG is unset again rather than left as an empty string.
    if (saved)
        setenv("LANG", before.c_str(), 1);
    else
        unsetenv("LANG");
    // Closed while the folder still exists; `data` removes it only when the test returns.
    engine::PlayerPrefs::Close();
    engine::Localization::Reset();
    engine::Resources::SetRoot("assets");
}

TEST(LanguagesTest, EveryLanguageTranslatesEveryKeyTheGameShows) {
    // In the main folder and in each feature's folder, the English file lists every key; each language
    // has a text for each, with the holes of the English text ("Best" reads "Best : {0}").
    engine::Resources::SetRoot(RINGBLADE_TEST_ASSETS);
    const std::filesystem::path root = engine::Resources::Root() / "Localization";
    // The main folder goes first, then each folder directly below it; deeper ones are not visited.
    std::vector<std::filesystem::path> folders{root};
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        if (entry.is_directory())
            folders.push_back(entry.path());
    }
    for (const std::filesystem::path& folder : folders) {
        const auto english = engine::Resources::ReadTextFile(folder / "English.json");
        ASSERT_TRUE(english) << folder;
        const auto keys = nlohmann::json::parse(*english);
        // Guards against a nearly empty key list, with which the loops below would pass without
        // checking much. Feature folders may be small, so the minimum applies to the main folder
        // alone.
        if (folder == root) {
            ASSERT_GT(keys.size(), 50u);
        }
        // Max serves as the count, so it has to stay last in an enum without gaps. A language
        // added before it needs a file in every folder.
        for (int i = 0; i < static_cast<int>(Languages::Max); ++i) {
            const std::string name(LanguagePick::Name(static_cast<Languages>(i)));
            const auto text = engine::Resources::ReadTextFile(folder / (name + ".json"));
            ASSERT_TRUE(text) << folder << " " << name;
            const auto texts = nlohmann::json::parse(*text);
            for (const auto& [key, value] : keys.items()) {
                // Has to stop the test here: `texts` is const, and reading an absent key from a
                // const JSON object is undefined.
                ASSERT_TRUE(texts.contains(key)) << folder << " " << name << ": " << key;
                const std::string translated = texts[key].get<std::string>();
                EXPECT_FALSE(translated.empty()) << folder << " " << name << ": " << key;
                // Compared both ways, so a translation fails for a hole it lost and for one it
                // added. Only presence counts, not how often or in what order the holes appear.
                for (const char* hole : {"{0}", "{1}", "{2}"}) {
                    const bool inEnglish = value.get<std::string>().find(hole) != std::string::npos;
                    EXPECT_EQ(translated.find(hole) != std::string::npos, inEnglish)
                        << folder << " " << name << ": " << key << " " << hole;
                }
            }
        }
    }
    engine::Resources::SetRoot("assets");
}

}  // namespace
