// The skins and weapons panels on the shipped menu: the one action button for the front card, buying,
// equipping (the profile and the menu's character), the colour arrows and the cards' ratings.

#include "ShopFixture.h"
#include "engine/render/SpriteAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "match/AttributesManager.h"
#include "match/PlayerController.h"
#include "match/SkinCtrl.h"
#include "shell/Singleton.h"
#include "shop/ShopSkinCtrl.h"
#include "shop/SkinColor.h"
#include "shop/shopWeaponCtrl.h"
#include "weapons/BaseWeapon.h"

#include <gtest/gtest.h>

namespace {

// Runs the shop panels inside the real menu and checks that the panel, the profile and the menu's
// character agree after each action. A test opens a panel, brings a card to the front with Centre,
// then presses a button or calls the shop's method, and reads the results from Info(), state() and
// Gm().playerInGame. The expected numbers rest on a fresh profile: 300 coins, no diamonds, skin 1
// and weapon 0. Ownership is usually granted before the panel opens, and prices changed afterwards
// need the card's Display() call.
class ShopPanelsTest : public testsupport::ShopFixture {};

TEST_F(ShopPanelsTest, BothPanelsOpenFromTheMenuWithEveryCardAndOnePanelAtATime) {
    SkinShop& skins = OpenSkins();
    EXPECT_TRUE(Menu().skinsPanel.Get()->activeInHierarchy());
    EXPECT_EQ(skins.scrollerLineCtrl.Get()->CardCount(), 5);
    EXPECT_EQ(skins.curIndex(), 0);
    EXPECT_EQ(skins.state(), ShopButtonState::Using) << "skin 1 is worn on a fresh profile";

    // The skins panel is left open on purpose: opening the second panel has to hide the first.
    WeaponShop& weapons = OpenWeapons();
    EXPECT_FALSE(Menu().skinsPanel.Get()->activeSelf());
    EXPECT_EQ(weapons.scrollerLineCtrl.Get()->CardCount(), 5) << "the Hammer never throws and is not sold";
    EXPECT_EQ(weapons.state(), ShopButtonState::Using);

    // Escape closes the panel on top, and the menu is back.
    EXPECT_TRUE(weapons.OnAction(engine::GameAction::Pause));
    Frames(1);
    EXPECT_FALSE(Menu().knifesPanel.Get()->activeSelf());
}

struct ButtonCase {
    const char* name;
    int card;       // skins 1..5 are cards 0..4
    int ownExtra;   // a skin owned besides skin 1
    // Zero means the item cannot be bought with coins, and -1 also leaves the diamond price alone,
    // because only this field is tested.
    int coinPrice;  // -1: the shipped prices
    int diamondPrice;
    ShopButtonState state;
    // Compared only in the two buying states, so the other cases leave it empty.
    const char* price;
};

class ButtonStateTest : public ShopPanelsTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonStateTest, TheFrontCardShowsExactlyOneButtonForItsState) {
    const ButtonCase& c = GetParam();
    // Granted before the panel opens, so the cards already find the skin owned when they are first
    // shown.
    if (c.ownExtra)
        Profile().AddSkin(c.ownExtra, true);
    SkinShop& shop = OpenSkins();
    auto* card =
        dynamic_cast<ShopSkinCtrl*>(shop.scrollerLineCtrl.Get()->Card(c.card)->GetComponent<ShopCard>());
    ASSERT_NE(card, nullptr);
    if (c.coinPrice >= 0) {
        // The row is matched by skin type, so the lookup does not depend on the order of the
        // table. The edit goes into the shared configuration, and the card must redraw itself to
        // pick it up.
        for (SkinCfg& row : GameDataPotint::Instance()->skinCfgs) {
            if (row.Type == card->skinType) {
                row.CoinPrice = c.coinPrice;
                row.DiamondPrice = c.diamondPrice;
            }
        }
        card->Display();
    }
    Centre(shop, c.card);
    EXPECT_EQ(shop.state(), c.state);
    // Counting all five parts catches a leftover button from another state as well as a missing
    // one.
    int shown = 0;
    for (const auto* b :
         {&shop.btnUsing, &shop.btnEquio, &shop.btnToBuyCoin, &shop.btnToBuyDiamond, &shop.notForSale})
        shown += Shown(*b) ? 1 : 0;
    EXPECT_EQ(shown, 1);
    if (c.state == ShopButtonState::BuyCoin) {
        EXPECT_EQ(shop.txtCoinNeed.Get()->text, c.price);
        // 300 coins: out of reach, so red.
        EXPECT_EQ(shop.txtCoinNeed.Get()->color, shop.settings.shortPriceColor);
    }
    if (c.state == ShopButtonState::BuyDiamond) {
        EXPECT_EQ(shop.txtDiamodNeed.Get()->text, c.price);
    }
    // Only the shown button does anything: nothing else is charged or given.
    shop.BuybyCoin();
    shop.BuybyDaimond();
    // A tip is expected only where a purchase was tried and fell short. In the other states Tips()
    // may be null, so it must not be touched.
    if (c.state == ShopButtonState::BuyCoin || c.state == ShopButtonState::BuyDiamond) {
        Tips()->ClickOk();  // the short tip
    }
    // Skin 1 is owned from the start, so an extra skin makes two; a higher count would mean a
    // purchase went through.
    EXPECT_EQ(Info().GotSkins.size(), c.ownExtra ? 2u : 1u);
    EXPECT_EQ(Info().CoinCount, 300);
}

// The last two rows settle the choice of button: with 400 coins and 5 diamonds the coin price
// wins, and with both at zero the card is not for sale. The row's name becomes part of the test's
// name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonStateTest,
    ::testing::Values(ButtonCase{"Worn", 0, 0, -1, -1, ShopButtonState::Using, ""},
                      ButtonCase{"Owned", 1, 2, -1, -1, ShopButtonState::Equip, ""},
                      ButtonCase{"Coins", 2, 0, -1, -1, ShopButtonState::BuyCoin, "1500"},
                      ButtonCase{"Diamonds", 4, 0, -1, -1, ShopButtonState::BuyDiamond, "60"},
                      ButtonCase{"BothPricesOfferCoins", 1, 0, 400, 5, ShopButtonState::BuyCoin, "400"},
                      ButtonCase{"NoPriceIsNotForSale", 3, 0, 0, 0, ShopButtonState::NotForSale, ""}),
    [](const ::testing::TestParamInfo<ButtonCase>& param) { return std::string(param.param.name); });

TEST_F(ShopPanelsTest, APurchasePaysShowsTheItemAndTurnsTheButtonToEquipWithoutMovingTheList) {
    Profile().AddCoins(2000, true, false);  // 2300
    SkinShop& shop = OpenSkins();
    Centre(shop, 2);  // skin 3, 1500 coins
    // Kept to show that the refresh after buying leaves the list where it was: 2300 - 1500 = 800
    // coins, same card, same x.
    const float listX = shop.scrollerLineCtrl.Get()->ListX();
    EXPECT_EQ(shop.txtCoinNeed.Get()->color, shop.settings.priceColor) << "affordable prices are not red";

    Press(*shop.btnToBuyCoin.Get());
    EXPECT_EQ(Info().CoinCount, 800);
    EXPECT_EQ(Menu().coinText.Get()->text, "800");
    EXPECT_EQ(Info().GotSkins, (std::vector<int>{1, 3}));
    EXPECT_EQ(Info().CurUserSkinId, 1) << "buying does not equip";
    EXPECT_EQ(shop.state(), ShopButtonState::Equip);
    EXPECT_EQ(shop.curIndex(), 2);
    EXPECT_FLOAT_EQ(shop.scrollerLineCtrl.Get()->ListX(), listX);
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(Tips()->kind(), Zanth::DialogTips::TipType::ShowGot);

    // The card itself must change over while the panel stays open, without waiting for the next
    // showing.
    auto* card = shop.scrollerLineCtrl.Get()->Card(2)->GetComponent<ShopCard>();
    EXPECT_TRUE(card->ownedMark.Get()->activeSelf());
    EXPECT_FALSE(card->priceRoot.Get()->activeSelf());

    // Pressing again (the button is gone, but Space still reaches the shop) charges nothing.
    shop.BuybyCoin();
    // The same key buys or equips depending on the state, and after the purchase the state is
    // Equip, so no coins are taken.
    shop.OnAction(engine::GameAction::Throw);  // equips now
    EXPECT_EQ(Info().CoinCount, 800);
    EXPECT_EQ(Info().CurUserSkinId, 3);
}

TEST_F(ShopPanelsTest, AShortPurchaseChargesNothingShowsTheTipAndShakesTheButton) {
    WeaponShop& shop = OpenWeapons();
    Centre(shop, 4);  // weapon 4, 3000 coins; the profile has 300
    engine::RectTransform& button = *shop.btnToBuyCoin.Get()->GetComponent<engine::RectTransform>();
    // Read before the first press, while the button is still; it is the position both shakes must
    // return to.
    const float rest = button.anchoredPosition().x;
    shop.BuybyCoin();
    EXPECT_EQ(Info().CoinCount, 300);
    EXPECT_EQ(Info().GotWeapons, std::vector<int>{0});
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(Tips()->txtContent.Get()->text, "Insufficient coins!");
    Frames(5);
    EXPECT_NE(button.anchoredPosition().x, rest) << "shaking";
    // If the second shake took the displaced position as its resting place, the button would end
    // up off its mark.
    shop.BuybyCoin();  // a second press mid-shake
    Frames(60);
    EXPECT_FLOAT_EQ(button.anchoredPosition().x, rest) << "back at rest";
    EXPECT_EQ(shop.state(), ShopButtonState::BuyCoin);

    // The same for diamonds, on the skins panel.
    Tips()->ClickOk();
    Menu().ClickExitButton(7);
    SkinShop& skins = OpenSkins();
    Centre(skins, 4);  // skin 5, 60 diamonds; the profile has none
    skins.BuybyDaimond();
    EXPECT_EQ(Info().GotSkins, std::vector<int>{1});
    ASSERT_TRUE(TipShown());
    EXPECT_EQ(Tips()->txtContent.Get()->text, "Insufficient diamonds!");
}

TEST_F(ShopPanelsTest, AWeaponGotWhileThePanelWasHiddenShowsAsOwnedOnTheNextShowing) {
    WeaponShop& shop = OpenWeapons();
    Centre(shop, 2);
    EXPECT_EQ(shop.state(), ShopButtonState::BuyCoin);
    Menu().ClickExitButton(7);
    Frames(1);
    // With no event to react to, the panel can only learn of the weapon by reading the profile
    // again when it is shown.
    Profile().AddKnife(2, true);  // a grant that raises no event
    OpenWeapons();
    // The reference from the first opening is still used, so the panel must be hidden and shown
    // again, not rebuilt, and it keeps its front card.
    EXPECT_EQ(shop.curIndex(), 2);
    EXPECT_EQ(shop.state(), ShopButtonState::Equip);
}

TEST_F(ShopPanelsTest, EquippingASkinSetsTheProfileTheBodyAndItsModifiersAtOnce) {
    Profile().AddSkin(4, true);
    SkinShop& shop = OpenSkins();
    Centre(shop, 3);  // skin 4: speed 2, life 4
    Press(*shop.btnEquio.Get());
    EXPECT_EQ(Info().CurUserSkinId, 4);
    PlayerController& human = *Gm().playerInGame.Get();
    EXPECT_EQ(human.SkinType(), SKINTYPE::Skin4);
    EXPECT_EQ(human.curSkin()->GetComponent<SkinCtrl>()->imageName, "skin4");
    const AttributesManager& atb = Singleton<AttributesManager>::Instance();
    // The speed rating of 2 becomes a share of 20, which is 0.1, while the life rating of 4 is
    // used directly as the cap.
    EXPECT_FLOAT_EQ(atb.perAddMoveSpeed, 2.0f / 20.0f);
    EXPECT_EQ(atb.HealthCap(), 4);
    EXPECT_EQ(human.faceRenderer()->color, SkinColor::Stored(SKINTYPE::Skin4));
    EXPECT_EQ(shop.state(), ShopButtonState::Using);
    // Equip on the skin in use does nothing more.
    shop.Euqip();
    EXPECT_EQ(Info().CurUserSkinId, 4);
}

TEST_F(ShopPanelsTest, EquippingAWeaponRearmsTheMenuCharactersRingAndItsModifiers) {
    Profile().BuyWeaponByCoin(1, 0, false);
    WeaponShop& shop = OpenWeapons();
    Centre(shop, 1);  // weapon 1: distance 3, speed 3
    EXPECT_EQ(shop.state(), ShopButtonState::Equip);
    Press(*shop.btnEquio.Get());
    EXPECT_EQ(Info().curUseWeaponId, 1);
    PlayerController& human = *Gm().playerInGame.Get();
    EXPECT_EQ(human.WeaponType(), WEAPONTYPE::Circle);
    ASSERT_FALSE(human.weapons().empty());
    // The ring holds several weapon objects of the new type, but only the one in the hand may be
    // active; the loop checks the type of all and counts the active ones.
    int held = 0;
    for (const auto& w : human.weapons()) {
        ASSERT_NE(w.Get(), nullptr);
        EXPECT_EQ(w.Get()->weaponType, WEAPONTYPE::Circle);
        held += w.Get()->gameObject().activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(held, 1) << "one weapon in the hand";
    const AttributesManager& atb = Singleton<AttributesManager>::Instance();
    EXPECT_FLOAT_EQ(atb.preAddAttackDistance, 0.1f);
    EXPECT_FLOAT_EQ(atb.preFireFlyTime, 0.0f);
}

TEST_F(ShopPanelsTest, ColourArrowsStayInThePaletteAndTheWornBodyTakesTheColour) {
    SkinShop& shop = OpenSkins();  // skin 1, worn
    const std::vector<engine::Color>& palette = Gm().inGameObjectColors;
    ASSERT_GE(palette.size(), 2u);
    PlayerController& human = *Gm().playerInGame.Get();
    // The colour starts at index 0, so one step gives palette[1], both in the stored preference
    // and on the worn body.
    shop.ClickColorArrow(1);
    EXPECT_EQ(engine::PlayerPrefs::GetColor("skin1Color"), palette[1]);
    EXPECT_EQ(human.faceRenderer()->color, palette[1]);
    // Far more steps than needed: the index must stay on the last colour and not wrap round to the
    // first.
    for (int i = 0; i < 40; ++i)
        shop.ClickColorArrow(1);
    EXPECT_EQ(shop.ColorIndexOf(0), static_cast<int>(palette.size()) - 1);
    // One large step back is limited in the same way and lands on index 0.
    shop.ClickColorArrow(-100);
    EXPECT_EQ(shop.ColorIndexOf(0), 0);
    EXPECT_EQ(shop.colorSwatch.Get()->color, palette[0]);

    // Another skin's colour is stored for it, and the worn body keeps its own.
    Centre(shop, 1);
    // Skin 2 is not owned yet, but its colour can already be chosen and is stored under its own
    // key.
    shop.ClickColorArrow(2);
    EXPECT_EQ(engine::PlayerPrefs::GetColor("skin2Color"), palette[2]);
    EXPECT_EQ(human.faceRenderer()->color, palette[0]);
    // The match dresses the player in it too.
    Profile().AddSkin(2, true);
    // The profile and the character are switched separately, and Initialize then dresses the body
    // in the colour stored for the new skin.
    Profile().SetCurUseSkinId(2);
    human.SetSkinType(SKINTYPE::Skin2);
    human.Initialize(true, false);
    EXPECT_EQ(human.faceRenderer()->color, palette[2]);
}

TEST_F(ShopPanelsTest, CardsShowTheShippedRatingsAsNumbersSlidersAndStars) {
    SkinShop& skins = OpenSkins();
    for (int i = 0; i < 5; ++i) {
        auto* card =
            dynamic_cast<ShopSkinCtrl*>(skins.scrollerLineCtrl.Get()->Card(i)->GetComponent<ShopCard>());
        ASSERT_TRUE(card && card->cfg) << i;
        SCOPED_TRACE(card->cfg->Name);
        // Expected values come from the card's own configuration row, so the test follows changes
        // to the shipped ratings.
        EXPECT_EQ(card->StarsShown(), card->cfg->Rarity);
        EXPECT_EQ(card->stats[ShopSkinCtrl::kSpeed].text.Get()->text, std::to_string(card->cfg->MoveSpeed));
        // The slider holds the rating itself, not a fraction of a maximum.
        EXPECT_FLOAT_EQ(card->stats[ShopSkinCtrl::kLife].slider.Get()->value(), card->cfg->LifeCap);
        EXPECT_EQ(card->txtName.Get()->text, card->cfg->Name);
        EXPECT_NE(engine::SpriteAssets::Get(card->cfg->sprite), nullptr) << "the icon is drawn";
    }
    WeaponShop& weapons = OpenWeapons();
    for (int i = 0; i < 5; ++i) {
        auto* card =
            dynamic_cast<shopWeaponCtrl*>(weapons.scrollerLineCtrl.Get()->Card(i)->GetComponent<ShopCard>());
        ASSERT_TRUE(card && card->cfg) << i;
        EXPECT_EQ(card->StarsShown(), card->cfg->Rarity);
        EXPECT_FLOAT_EQ(card->stats[shopWeaponCtrl::kDistance].slider.Get()->value(), card->cfg->AtkDistance);
        EXPECT_EQ(card->stats[shopWeaponCtrl::kRange].text.Get()->text, std::to_string(card->cfg->AtkRange));
        ASSERT_NE(card->image.Get()->sprite, nullptr) << card->cfg->sprite;
    }
}

TEST_F(ShopPanelsTest, KeysStepTheListAndTakeTheShownAction) {
    Profile().AddCoins(1000, true, false);  // 1300
    SkinShop& shop = OpenSkins();
    // The card on the right lies at 270, so this key takes the list to step -1. Buying it leaves
    // 1300 - 800 = 500 coins.
    shop.OnAction(engine::GameAction::SteerRight);  // the card on the right: skin 2, 800 coins
    Frames(30);
    EXPECT_EQ(shop.curIndex(), 1);
    shop.OnAction(engine::GameAction::Throw);
    EXPECT_EQ(Info().CoinCount, 500);
    EXPECT_EQ(shop.state(), ShopButtonState::Equip);
    Tips()->ClickOk();
    // Two presses with no frame between them must both count: from step -1 to 0, then to 1, where
    // card 2 rests in the middle.
    shop.OnAction(engine::GameAction::SteerLeft);
    shop.OnAction(engine::GameAction::SteerLeft);
    Frames(30);
    EXPECT_EQ(shop.curIndex(), 2);
}

}  // namespace
