/*
 * Fills a leaderboard row that is reused from one refresh to the next, so Show sets the active
 * state, texts, sprite and tint on each call and leaves the choice between medal and number to
 * SetRank.
 */
#include "progression/ItemforRank.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace Zanth {

void ItemforRank::Show(const Item* item, bool isSelf) {
    if (!item) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    SetRank(item->rank);
    if (engine::Text* t = tetName.Get())
        t->text = item->name;
    if (engine::Text* t = txtLv.Get())
        t->text = "LV:" + std::to_string(item->level);
    if (engine::Image* b = back.Get()) {
        // Without a selfRowSprite the player's row falls back to the plain sprite and its dark
        // tint.
        const bool highlight = isSelf && selfRowSprite;
        b->sprite = highlight ? selfRowSprite : rowSprite;
        // The plain row is a light shape: tinted dark so the white name reads on it.
        b->color =
            highlight ? engine::Color{1.0f, 1.0f, 1.0f, 1.0f} : engine::Color{0.2f, 0.27f, 0.42f, 1.0f};
    }
}

void ItemforRank::SetRank(int rank) {
    engine::Image* image = ico.Get();
    engine::Text* text = txtRank.Get();
    // Rank 2 takes RankThreeSprit[1]. When the list is too short the number is written instead:
    // rank 3 with two sprites shows "3".
    if (rank >= 1 && rank <= 3 && RankThreeSprit.size() >= static_cast<std::size_t>(rank)) {
        if (image) {
            image->sprite = RankThreeSprit[static_cast<std::size_t>(rank - 1)];
            image->color.a = 1.0f;
        }
        if (text)
            text->text.clear();
        return;
    }
    if (image)
        image->color.a = 0.0f;
    if (text)
        text->text = std::to_string(rank);
}

}  // namespace Zanth
