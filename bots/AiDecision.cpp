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
    if (s.weapon && dk < dp && dk != 0.0f && dp != 0.0f)
        return {AiTarget::Weapon, AiStateKind::Avoiding};
    if (s.food && s.enemy) {
        if (s.dp > kFoodOverEnemy * s.df)
            return {AiTarget::Food, AiStateKind::Attack};
        if (!s.corner && !s.throwing && desire())
            return {AiTarget::Enemy, AiStateKind::Attack};
        if (s.throwing)
            return {AiTarget::Enemy, AiStateKind::Avoiding};
        return {desire() ? AiTarget::Enemy : AiTarget::Food, AiStateKind::Attack};
    }
    if (s.food)
        return {AiTarget::Food, AiStateKind::Attack};
    if (s.enemy && desire())
        return {AiTarget::Enemy, AiStateKind::Attack};
    return {AiTarget::None, AiStateKind::Patrol};
}
