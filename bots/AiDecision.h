#pragma once
// AiDecision: the rule a bot's sensing step applies to what it found around it: what to follow and
// which behaviour to take. Kept apart from the physics so the list of rules reads (and tests) alone.

#include <functional>

enum class AiTarget { None, Weapon, Food, Enemy };
enum class AiStateKind { Patrol, Attack, Avoiding };

struct AiSurroundings {
    bool weapon = false;
    bool food = false;
    bool enemy = false;
    /// Squared distances to the weapon, the enemy and the nearest food.
    float dk = 0.0f;
    float dp = 0.0f;
    float df = 0.0f;
    bool corner = false;
    /// The bot's own throw is under way.
    bool throwing = false;
};

struct AiDecision {
    AiTarget target = AiTarget::None;
    AiStateKind state = AiStateKind::Patrol;
    bool operator==(const AiDecision&) const = default;
};

/// First matching rule wins; `desire` is drawn only where a rule asks for it.
AiDecision DecideAi(const AiSurroundings& s, const std::function<bool()>& desire);
