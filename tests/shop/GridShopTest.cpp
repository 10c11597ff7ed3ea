// The grid shop and the single item cards: they go through the same profile operations as the
// panels, sell only what the tables describe and never charge twice for an owned item.

#include "ShopFixture.h"
#include "engine/core/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shop/ItemCtrl.h"
#include "shop/ItemInShop.h"
#include "shop/ShopPanel.h"

#include <gtest/gtest.h>

namespace {

// Builds the shop objects in code on top of the menu and profile of ShopFixture. The tests then
// click them and compare the cards with the profile, which starts with 300 coins, skin 1 and
// weapon 0.
class GridShopTest : public testsupport::ShopFixture {
  protected:
    engine::Scene& Scene() { return Menu().scene(); }

    // A grid shop with the card template as the game would set it up.
    ShopPanel& MakeGrid() {
        engine::RectTransform& root =
            engine::RectTransform::Create(Scene(), "shopPanel", &Menu().gameObject());
        // Kept inactive while its fields are filled, so that the panel does not start without its
        // list, coin text or card factory. Activating it at the end lets it start fully wired.
        root.gameObject().SetActive(false);
        auto& panel = root.gameObject().AddComponent<ShopPanel>();
        engine::RectTransform& list = engine::RectTransform::Create(Scene(), "list", &root.gameObject());
        panel.listParent = &list.gameObject();
        panel.txtCoin = &engine::RectTransform::Create(Scene(), "coins", &root.gameObject())
                             .gameObject()
                             .AddComponent<engine::Text>();
        // A factory in place of a prefab: each call returns a new card. The price text sits on
        // priceRoot itself, so hiding that object hides the price.
        panel.ItemObj = [](engine::Scene& s) -> engine::GameObject& {
            engine::RectTransform& card = engine::RectTransform::Create(s, "item");
            auto& ctrl = card.gameObject().AddComponent<ItemCtrl>();
            ctrl.priceRoot = &engine::RectTransform::Create(s, "price", &card.gameObject()).gameObject();
            ctrl.txtPrice = &ctrl.priceRoot.Get()->AddComponent<engine::Text>();
            ctrl.selectEdge = &engine::RectTransform::Create(s, "edge", &card.gameObject()).gameObject();
            return card.gameObject();
        };
        root.gameObject().SetActive(true);
        return panel;
    }

    // Wires the visible parts but leaves the skin, knife or font data at its defaults; the test
    // fills that in before calling SetUp or clicking.
    ItemInShop& MakeItem(ItemType type) {
        engine::RectTransform& rt = engine::RectTransform::Create(Scene(), "item", &Menu().gameObject());
        auto& item = rt.gameObject().AddComponent<ItemInShop>();
        item.itemType = type;
        auto& button = engine::RectTransform::Create(Scene(), "buy", &rt.gameObject()).gameObject();
        item.buyButton = &button.AddComponent<engine::Button>();
        item.buyButtonImage = &button.AddComponent<engine::Image>();
        item.colorPreview = &engine::RectTransform::Create(Scene(), "preview", &rt.gameObject())
                                 .gameObject()
                                 .AddComponent<engine::Image>();
        item.lockImage = &engine::RectTransform::Create(Scene(), "lock", &rt.gameObject()).gameObject();
        return item;
    }
};

TEST_F(GridShopTest, AFreshProfileSeesEveryPriceAndTheIdsWithoutASkinRowAreNotSold) {
    ShopPanel& panel = MakeGrid();
    Frames(1);
    ASSERT_EQ(panel.allItemObjs.size(), 8u);
    EXPECT_EQ(panel.txtCoin.Get()->text, "300");
    for (std::size_t i = 0; i < panel.allItemObjs.size(); ++i) {
        const ItemCtrl& card = *panel.allItemObjs[i].Get();
        EXPECT_TRUE(card.priceRoot.Get()->activeSelf()) << i;
        EXPECT_FALSE(card.selectEdge.Get()->activeSelf()) << i;
        EXPECT_EQ(card.txtPrice.Get()->text, std::to_string(panel.allItemsInfo[i].price));
        // Turns the local x axis by the edge's rotation. A mirrored edge points it left, giving
        // -1, and an unturned one keeps it at 1.
        const glm::vec3 facing =
            card.selectEdge.Get()->transform().localRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
        EXPECT_NEAR(facing.x, i % 2 == 1 ? -1.0f : 1.0f, 1e-4f) << "odd frames are mirrored";
    }
    // None of the list's ids has a skin to draw: buying any would put a broken skin in the profile.
    Profile().AddCoins(1000, true, false);
    for (const auto& ref : panel.allItemObjs)
        ref.Get()->OnClick();
    // The 300 + 1000 coins are untouched after a click on every card, and skin 1 is still the only
    // one owned.
    EXPECT_EQ(Info().CoinCount, 1300);
    EXPECT_EQ(Info().GotSkins, std::vector<int>{1});
    // A skin the tables do describe sells, and refreshes the grid's coin text.
    EXPECT_TRUE(panel.Buy(2, 500));
    // 1300 - 500 = 800, shown without stepping a frame.
    EXPECT_EQ(panel.txtCoin.Get()->text, "800");
    EXPECT_TRUE(panel.SetCurUseId(2));
    EXPECT_EQ(Info().CurUserSkinId, 2);
}

// One click on a card. coinsAfter below 300 also tells the test that the item was bought, and so
// that it must end up unlocked and in the owned list.
struct ItemCase {
    const char* name;
    ItemType type;
    int id;
    int price;
    int coinsAfter;  // from 300
    bool equips;
    bool flashes;
};

// Derives from GridShopTest to reuse MakeItem, with one ItemCase per run.
class ItemCardTest : public GridShopTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ItemCardTest, ChargesOnlyForAnItemNotOwnedAndEquipsWhatItSells) {
    const ItemCase& c = GetParam();
    ItemInShop& item = MakeItem(c.type);
    // Both records get the same id and price, so a case only has to name the type that decides
    // which one counts.
    item.skinData.skinId = c.id;
    item.skinData.skinPrice = c.price;
    item.knifeData.KnifeId = c.id;
    item.knifeData.knifePrice = c.price;
    item.SetUp();
    // Ownership is read from the lock after SetUp has set it, before the click can change it.
    const bool ownedBefore = !item.lockImage.Get()->activeSelf();
    Frames(1);
    item.ClickBuyButton(0);
    EXPECT_EQ(!item.lockImage.Get()->activeSelf(), ownedBefore || c.coinsAfter < 300)
        << "unlocked once owned";
    EXPECT_EQ(Info().CoinCount, c.coinsAfter);
    EXPECT_EQ(Menu().coinText.Get()->text, std::to_string(c.coinsAfter));
    EXPECT_EQ(item.isFlashing(), c.flashes);
    if (c.type == ItemType::Skin) {
        EXPECT_EQ(Info().CurUserSkinId, c.equips ? c.id : 1);
        // The profile starts with one skin, so a purchase makes two. Equipping an owned one or
        // being refused leaves one.
        EXPECT_EQ(Info().GotSkins.size(), c.coinsAfter < 300 ? 2u : 1u);
    }
    if (c.type == ItemType::Knife) {
        EXPECT_EQ(Info().curUseWeaponId, c.equips ? c.id : 0);
        EXPECT_EQ(Info().GotWeapons.size(), c.coinsAfter < 300 ? 2u : 1u);
    }
    // Only a lack of coins flashes: the skin without a table row is refused with no flash. During
    // the flash the button cannot be pressed, and both the colour and the button must come back
    // afterwards.
    if (c.flashes) {
        EXPECT_EQ(item.buyButtonImage.Get()->color, item.errorColor);
        EXPECT_FALSE(item.buyButton.Get()->interactable);
        Frames(80);  // past 1.25 s
        EXPECT_EQ(item.buyButtonImage.Get()->color, item.normalColor);
        EXPECT_TRUE(item.buyButton.Get()->interactable);
    }
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemCardTest,
    ::testing::Values(ItemCase{"OwnedSkinOnlyEquips", ItemType::Skin, 1, 500, 300, true, false},
                      ItemCase{"NewSkin", ItemType::Skin, 2, 200, 100, true, false},
                      ItemCase{"ShortSkin", ItemType::Skin, 3, 900, 300, false, true},
                      ItemCase{"SkinWithoutARow", ItemType::Skin, 1004, 100, 300, false, false},
                      ItemCase{"OwnedWeaponOnlyEquips", ItemType::Knife, 0, 500, 300, true, false},
                      ItemCase{"NewWeapon", ItemType::Knife, 3, 250, 50, true, false},
                      ItemCase{"FreeCoinsDoNothing", ItemType::FreeCoin, 0, 0, 300, false, false}),
    [](const ::testing::TestParamInfo<ItemCase>& param) { return std::string(param.param.name); });

TEST_F(GridShopTest, AFontIsPaidOnceAndThenOnlyPutInUse) {
    ItemInShop& item = MakeItem(ItemType::Font);
    item.fontData.fontName = "Bubbles";
    item.fontData.fontPrice = 100;
    item.ClickBuyButton(0);
    EXPECT_EQ(Info().CoinCount, 200);
    // Ownership is stored as 1 under the font's own name, apart from "UsedFont", which names the
    // one in use.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Bubbles"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString("UsedFont"), "Bubbles");
    // Another font is put in use so that the second click has something to change. It must switch
    // back to "Bubbles" and leave the 200 coins alone.
    engine::PlayerPrefs::SetString("UsedFont", "Other");
    item.ClickBuyButton(0);
    EXPECT_EQ(Info().CoinCount, 200);
    EXPECT_EQ(engine::PlayerPrefs::GetString("UsedFont"), "Bubbles");
}

TEST_F(GridShopTest, AnItemCardPicksAStoredOrRandomPaletteColourAndStepsWithinThePalette) {
    const std::vector<engine::Color>& palette = Gm().inGameObjectColors;
    ItemInShop& item = MakeItem(ItemType::Skin);
    item.skinData.skinName = "skin3";
    item.SetUp();
    // The key is the skin's name followed by "Color". The transparent default stands for nothing
    // stored, so the search below would fail if SetUp had not saved a colour.
    const engine::Color picked = engine::PlayerPrefs::GetColor("skin3Color", {0, 0, 0, 0});
    EXPECT_NE(std::find(palette.begin(), palette.end(), picked), palette.end())
        << "a palette colour was stored";
    EXPECT_EQ(palette[static_cast<std::size_t>(item.colorIndex)], picked);
    // Steps far past either end stop at the first or last colour instead of wrapping round. The
    // index, the stored colour and the preview all change together.
    item.ClickColorArrow(-100);
    EXPECT_EQ(item.colorIndex, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetColor("skin3Color"), palette[0]);
    EXPECT_EQ(item.colorPreview.Get()->color, palette[0]);
    item.ClickColorArrow(100);
    EXPECT_EQ(item.colorIndex, static_cast<int>(palette.size()) - 1);
    // Set up again, the stored colour is kept.
    item.SetUp();
    EXPECT_EQ(item.colorIndex, static_cast<int>(palette.size()) - 1);
}

}  // namespace
