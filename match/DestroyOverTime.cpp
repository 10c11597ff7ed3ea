/*
 * Starts the timer on enable and reads lifeTime then, so lifeTime can still be changed before
 * activation.
 */
#include "match/DestroyOverTime.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

void DestroyOverTime::OnEnable() {
    Invoke("DestroySelf", lifeTime, [this] { scene().Destroy(gameObject()); });
}
