/*
 * Checks how GameDataPotint loads its skin and weapon lists from Scene/GameData.json, and how it
 * publishes itself as the current instance. Each test writes its JSON under a temporary resource
 * root, starts a log capture where messages matter, and then calls Create, because the component
 * has read the data by the time Create returns. The resource root is shared by the whole process,
 * so the fixture swaps it before a test and puts it back afterwards.
 */
#include "support/SceneFixture.h"
#include "support/TempFolder.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "match/GameDataPotint.h"

#include <gtest/gtest.h>

namespace {

using engine::LogCapture;
using engine::LogLevel;

class GameDataPotintTest : public testsupport::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Saved before the swap, since SetRoot replaces the one shared value that TearDown has to
        // restore.
        previousRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(assets_.Path());
    }
    void TearDown() override {
        SceneFixture::TearDown();
        engine::Resources::SetRoot(previousRoot_);
    }
    // Makes a new object and component on each call, so a test can load again after changing the
    // root or the file.
    GameDataPotint& Create() { return scene->CreateObject("GameData").AddComponent<GameDataPotint>(); }

    testsupport::TempFolder assets_;
    std::filesystem::path previousRoot_;
};

TEST_F(GameDataPotintTest, ListsComeFromTheSceneDataAndTheFirstRowOfATypeWins) {
    assets_.Write("Scene/GameData.json", R"({
        "skinCfgs": [{"Type":2,"Rarity":3,"MoveSpeed":2,"LifeCap":4,"sprite":"Skins/skin2_icon","Name":"Pebble",
                      "CoinPrice":800,"DiamondPrice":0},
                     {"Type":2,"Name":"Second"}],
        "weaponCfgs": [{"Type":6,"Rarity":5,"sprite":"Weapons/hammer_icon","DiamondPrice":80}]})");
    LogCapture log;
    GameDataPotint& data = Create();
    ASSERT_EQ(data.skinCfgs.size(), 2u);
    const SkinCfg* skin = data.FindSkinCfg(SKINTYPE::Skin2);
    ASSERT_NE(skin, nullptr);
    // Comparing addresses proves that the lookup returns a row inside skinCfgs, not a copy, and
    // that the "Second" row with the same Type is passed over.
    EXPECT_EQ(skin, &data.skinCfgs[0]);
    EXPECT_EQ(skin->Name, "Pebble");
    EXPECT_EQ(skin->LifeCap, 4);
    EXPECT_EQ(skin->sprite, "Skins/skin2_icon");
    EXPECT_EQ(data.FindSkinCfg(SKINTYPE::Skin1), nullptr);

    const WeaponCfg* hammer = data.FindWeaponCfg(WEAPONTYPE::Hammer);
    ASSERT_NE(hammer, nullptr);
    EXPECT_EQ(hammer->DiamondPrice, 80);
    EXPECT_EQ(hammer->AtkDistance, 2);  // a new row's values where the file says nothing
    EXPECT_EQ(hammer->FlySpeed, 3);
    EXPECT_EQ(data.FindWeaponCfg(WEAPONTYPE::Shit), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(GameDataPotintTest, RatingsOutsideOneToFiveArePulledIntoRange) {
    assets_.Write("Scene/GameData.json", R"({
        "skinCfgs": [{"Type":1,"Rarity":9,"MoveSpeed":0,"LifeCap":3}],
        "weaponCfgs": [{"Type":0,"Rarity":2,"AtkDistance":-4,"FlySpeed":6,"AtkRange":3}]})");
    LogCapture log;
    GameDataPotint& data = Create();
    const SkinCfg& skin = data.skinCfgs.at(0);
    EXPECT_EQ(skin.Rarity, 5);
    EXPECT_EQ(skin.MoveSpeed, 1);
    EXPECT_EQ(skin.LifeCap, 3);
    const WeaponCfg& weapon = data.weaponCfgs.at(0);
    EXPECT_EQ(weapon.AtkDistance, 1);
    EXPECT_EQ(weapon.FlySpeed, 5);
    EXPECT_EQ(weapon.AtkRange, 3);
    // One warning per corrected rating: Rarity 9 to 5, MoveSpeed 0 to 1, AtkDistance -4 to 1 and
    // FlySpeed 6 to 5. Ratings already in range add none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "GameData: skin of type 1 has Rarity = 9, outside 1..5; using 5"));
}

TEST_F(GameDataPotintTest, BadSceneDataLeavesTheListsEmpty) {
    const struct {
        const char* what;
        const char* text;  // nullptr: no file
    } cases[] = {
        {"missing", nullptr},
        {"malformed", "{\"skinCfgs\": ["},
        {"lists of the wrong kind", R"({"skinCfgs": {"Type":1}, "weaponCfgs": [{"Type":"Bomb"}]})"},
        {"no lists", "{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder folder;
        // A fresh folder per case keeps the text of one case from being read by the next, which
        // matters most for a case with no file.
        engine::Resources::SetRoot(folder.Path());
        if (c.text)
            folder.Write("Scene/GameData.json", c.text);
        LogCapture log;
        GameDataPotint& data = Create();
        EXPECT_TRUE(data.skinCfgs.empty());
        EXPECT_TRUE(data.weaponCfgs.empty());
        EXPECT_GE(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(data.FindSkinCfg(SKINTYPE::Skin1), nullptr);
    }
}

TEST_F(GameDataPotintTest, TheLastCreatedIsTheInstanceWhileItLives) {
    assets_.Write("Scene/GameData.json", R"({"skinCfgs":[],"weaponCfgs":[]})");
    EXPECT_EQ(GameDataPotint::Instance(), nullptr);
    GameDataPotint& first = Create();
    EXPECT_EQ(GameDataPotint::Instance(), &first);
    engine::GameObject& holder = scene->CreateObject("Second");
    holder.SetActive(false);  // created counts, not activated
    GameDataPotint& second = holder.AddComponent<GameDataPotint>();
    EXPECT_EQ(GameDataPotint::Instance(), &second);
    // The removal is checked after a Step, once the frame has dealt with the destroyed object.
    scene->Destroy(holder);
    Step();
    // The instance does not fall back to the first component, even though that one is still in the
    // scene.
    EXPECT_EQ(GameDataPotint::Instance(), nullptr);  // never a dangling pointer
}

}  // namespace
