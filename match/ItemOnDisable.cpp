/*
 * Spawns the effect copy at this object's position and ties its timed removal to the copy itself.
 */
#include "match/ItemOnDisable.h"

#include "engine/core/GameObject.h"

void ItemOnDisable::OnDisable() {
    engine::GameObject& self = gameObject();
    if (!fxPlayOnDisabel || self.activeSelf() || self.destroyPending())
        return;
    engine::Scene& s = self.scene();
    engine::GameObject& fx = s.Instantiate(fxPlayOnDisabel);
    fx.transform().SetPosition(self.transform().position());
    fx.transform().SetLocalScale(glm::vec3(kFxScale));
    // Held weakly, so a copy destroyed before the delay ends is not touched.
    const engine::WeakRef<engine::GameObject> ref = &fx;
    s.tweens().DelayedCall(&fx, kFxSeconds, [ref] {
        if (engine::GameObject* o = ref.Get())
            o->scene().Destroy(*o);
    });
}
