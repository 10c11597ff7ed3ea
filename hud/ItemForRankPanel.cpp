/*
 * Fills one results row from a character's current values, choosing between a medal picture and a
 * written place; a widget that is not there is skipped.
 */
#include "hud/ItemForRankPanel.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteAssets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/PlayerController.h"

#include <algorithm>

void ItemForRankPanel::Show(const PlayerController& p, int ranking, bool isHuman) {
    ranking_ = ranking;
    gameObject().SetActive(true);
    // The list must also hold a medal for the place: with two paths in medals, place 3 falls back
    // to its number.
    const bool medal = ranking >= 1 && ranking <= 3 && ranking <= static_cast<int>(medals.size());
    if (engine::Image* m = imgRanking.Get()) {
        m->gameObject().SetActive(medal);
        if (medal)
            m->sprite = engine::SpriteAssets::Get(medals[static_cast<std::size_t>(ranking - 1)]);
    }
    if (engine::Text* t = txtRanking.Get()) {
        t->gameObject().SetActive(!medal);
        t->text = std::to_string(ranking);
    }
    if (engine::Image* self = imgSelf.Get())
        self->color.a = isHuman ? 1.0f : 0.0f;
    if (engine::Text* t = txtName.Get())
        t->text = p.name;
    if (engine::Text* t = txtScore.Get())
        t->text = std::to_string(p.currentScore());
    if (engine::Text* t = txtKillCount.Get())
        t->text = std::to_string(p.killCounter);
    if (engine::Text* t = txtCoint.Get())
        t->text = std::to_string(p.GetCoins);
    if (engine::Image* badge = imgRank.Get(); badge && !rankBadges.empty()) {
        // Rank counts from 1. With five badges, Rank 0 gives index 0 and Rank 9 gives 4. The
        // emptiness check above matters here, as std::clamp needs an upper bound not below the
        // lower.
        const int index = std::clamp(p.Rank - 1, 0, static_cast<int>(rankBadges.size()) - 1);
        badge->sprite = engine::SpriteAssets::Get(rankBadges[static_cast<std::size_t>(index)]);
    }
}
