/*
 * Turns what a bot sensed into one target and one behaviour, by fixed rules tried in order and
 * with no state kept between calls. PickFirst and NearestOf choose the candidates beforehand, and
 * DecideAi then weighs their squared distances.
 */
#include "bots/AiDecision.h"

namespace {
// An enemy this many times farther (squared) than the nearest food is not worth the chase.
constexpr float kFoodOverEnemy = 18.0f;
}  // namespace

AiDecision DecideAi(const AiSurroundings& s, const std::function<bool()>& desire) {
    // The distances to weapon and enemy count only when both were seen.
    const bool both = s.weapon && s.enemy;
    const float dk = both ? s.dk : 0.0f;
    const float dp = both ? s.dp : 0.0f;
    // Flees only from a weapon strictly nearer than the enemy: dk 4 with dp 9 flees, dk 9 with dp
    // 4 falls through.
    if (s.weapon && dk < dp && dk != 0.0f && dp != 0.0f)
        return {AiTarget::Weapon, AiStateKind::Avoiding};
    if (s.food && s.enemy) {
        // With df 2 the limit is 36, so an enemy at dp 40 loses to the food.
        if (s.dp > kFoodOverEnemy * s.df)
            return {AiTarget::Food, AiStateKind::Attack};
        if (!s.corner && !s.throwing && desire())
            return {AiTarget::Enemy, AiStateKind::Attack};
        if (s.throwing)
            return {AiTarget::Enemy, AiStateKind::Avoiding};
        // An uncornered bot gets here after a failed draw and draws again: a 50% desire picks the
        // enemy 75% of the time overall.
        return {desire() ? AiTarget::Enemy : AiTarget::Food, AiStateKind::Attack};
    }
    if (s.food)
        return {AiTarget::Food, AiStateKind::Attack};
    if (s.enemy && desire())
        return {AiTarget::Enemy, AiStateKind::Attack};
    return {AiTarget::None, AiStateKind::Patrol};
}

std::size_t NearestOf(const std::vector<glm::vec2>& points, const glm::vec2& at) {
    std::size_t best = 0;
    auto d2 = [&](const glm::vec2& p) { return glm::dot(p - at, p - at); };
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (d2(points[i]) < d2(points[best]))
            best = i;
    }
    return best;
}

AiFirstPicks PickFirst(const std::vector<glm::vec2>& weapons, const std::vector<glm::vec2>& enemies,
                       const glm::vec2& at) {
    AiFirstPicks picks;
    if (weapons.size() >= 2) {
        picks.weapon = NearestOf(weapons, at);
    } else if (enemies.size() >= 2) {
        picks.enemy = NearestOf(enemies, at);
    }
    return picks;
}
