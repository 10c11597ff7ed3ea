#pragma once
// AiDecision: the rule a bot's sensing step applies to what it found around it: what to follow and
// which behaviour to take. Kept apart from the physics so the list of rules reads (and tests) alone.

#include <glm/glm.hpp>

#include <cstddef>
#include <functional>
#include <vector>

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

/// Which weapon and which enemy the sensing step takes (indices into the found lists, in query order).
/// One list is put in order per pass: with two or more weapons the nearest weapon is taken and the
/// enemy is the first found; otherwise, with two or more enemies, the nearest enemy. The earlier
/// candidate wins a tie.
struct AiFirstPicks {
    std::size_t weapon = 0;
    std::size_t enemy = 0;
};
AiFirstPicks PickFirst(const std::vector<glm::vec2>& weapons, const std::vector<glm::vec2>& enemies,
                       const glm::vec2& at);
/// The index of the strictly nearest point (the earlier one on a tie); 0 for an empty list.
std::size_t NearestOf(const std::vector<glm::vec2>& points, const glm::vec2& at);
