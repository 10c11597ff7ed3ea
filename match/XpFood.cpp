/*
 * Gives a piece of food a random picture each time it is enabled and, after colliderDelay,
 * switches its collider on and brings it back into the play area. Awake fills in the part
 * references that OnEnable and EnableCollider use. Disabling cancels the timer, so a piece put
 * away early does not get its collider switched on afterwards.
 */
#include "match/XpFood.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "match/GameManager.h"

void XpFood::Awake() {
    // The builder links the parts; a piece put together by hand finds them here.
    if (!rb)
        rb = gameObject().GetComponent<engine::Rigidbody2D>();
    if (!thisCollider)
        thisCollider = gameObject().GetComponent<engine::Collider2D>();
    if (!spriteRenderer)
        spriteRenderer = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
}

void XpFood::OnEnable() {
    if (engine::SpriteRenderer* r = spriteRenderer.Get(); r && !XpFoodSprites.empty()) {
        const int pick = engine::Random::Range(0, static_cast<int>(XpFoodSprites.size()));
        r->sprite = XpFoodSprites[static_cast<std::size_t>(pick)];
    }
    Invoke("EnableCollider", colliderDelay, [this] { EnableCollider(); });
}

void XpFood::OnDisable() {
    CancelInvoke("EnableCollider");
}

void XpFood::EnableCollider() {
    if (engine::Collider2D* c = thisCollider.Get())
        c->SetEnabled(true);
    const GameManager* gm = GameManager::instance();
    if (!gm)
        return;
    // Each axis is corrected by itself: with a range of -20 to 20 and a margin of 1, x = 23
    // becomes 19. A piece exactly on the edge stays.
    glm::vec3 p = transform().position();
    const glm::vec3 before = p;
    if (p.x < gm->areaRangeX.x) {
        p.x = gm->areaRangeX.x + insideMargin;
    } else if (p.x > gm->areaRangeX.y) {
        p.x = gm->areaRangeX.y - insideMargin;
    }
    if (p.y < gm->areaRangeY.x) {
        p.y = gm->areaRangeY.x + insideMargin;
    } else if (p.y > gm->areaRangeY.y) {
        p.y = gm->areaRangeY.y - insideMargin;
    }
    if (p != before)
        transform().SetPosition(p);
}
