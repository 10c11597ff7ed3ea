/*
 * Fills a card from index, price and active, which must be set before Initialize is called, and
 * pays the price when the card is collected.
 */
#include "progression/DailyBonusItem.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/MenuUIManager.h"
#include "profile/UserData.h"
#include "progression/ProgressionText.h"

void DailyBonusItem::Initialize() {
    const MenuUIManager* menu = MenuUIManager::instance();
    if (engine::Text* t = dayHeaderText.Get())
        t->text = ProgressionText::Format(menu ? menu->dailyBonusDayTextFormat : "Day {0}", index);
    if (engine::Text* t = coinText.Get())
        t->text = std::to_string(price);
    if (engine::Button* b = collectButton.Get())
        b->gameObject().SetActive(active);
    // Changes just the alpha, so an inactive card fades to 0.3 and keeps its tint.
    if (engine::Image* i = image.Get())
        i->color.a = active ? 1.0f : 0.3f;
}

void DailyBonusItem::ClickCollectButton() {
    engine::PlayerPrefs::SetString(kLastPlayedTimeKey, std::to_string(engine::Clock::Now().ToBinary()));
    // Stores the day after the collected one: the card headed with index 2 stores 3.
    engine::PlayerPrefs::SetInt(kCurrentDayValueKey, index + 1);
    Zanth::UserData::Instance().AddCoins(price, true, false);
    if (MenuUIManager* menu = MenuUIManager::instance())
        menu->UpdateCoinText();
}
