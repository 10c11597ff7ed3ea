/*
 * Sets a pellet up afresh each time it is enabled. Awake looks up the two component references
 * only where a builder left them empty; OnEnable then draws a type from the farm's score list and
 * derives score, image, scale and collider state from it. A disabled pellet can therefore be used
 * again without being rebuilt.
 */
#include "match/Food.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "match/FarmManager.h"

#include <cstdlib>

int Food::DrawType(int typeCount) {
    const int a = engine::Random::Range(0, typeCount);
    const int b = engine::Random::Range(0, typeCount);
    // Draws of 0 and 2 give type 2, while 1 and 1 give type 0.
    return std::abs(a - b);
}

void Food::Awake() {
    if (!spriteRenderer)
        spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!m_collider)
        m_collider = gameObject().GetComponent<engine::Collider2D>();
}

void Food::OnEnable() {
    const FarmManager* farm = FarmManager::instance();
    const std::vector<int> noScores;
    const std::vector<int>& scores = farm ? farm->foodScores : noScores;
    type = DrawType(static_cast<int>(scores.size()));
    score = scores.empty() ? 0 : scores[static_cast<std::size_t>(type)];
    if (engine::SpriteRenderer* r = spriteRenderer.Get();
        r && static_cast<std::size_t>(type) < sprites.size())
        r->sprite = sprites[static_cast<std::size_t>(type)];
    // A score of 3 gives a scale of 1.3. The sum starts from 1, not from the current scale, so
    // repeated enables do not add up.
    const float scale = 1.0f + 0.1f * static_cast<float>(score);
    transform().SetLocalScale({scale, scale, 1.0f});
    isHadBeAte = false;
    if (engine::Collider2D* c = m_collider.Get())
        c->SetEnabled(true);
}
