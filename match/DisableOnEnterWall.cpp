/*
 * Only deactivates the object and does not destroy it, so a refill can find it again.
 */
#include "match/DisableOnEnterWall.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

void DisableOnEnterWall::OnTriggerEnter2D(engine::Collider2D& other) {
    if (other.gameObject().CompareTag(kWallAreaTag))
        gameObject().SetActive(false);
}
