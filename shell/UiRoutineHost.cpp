/*
 * Finds or lazily creates the one component that routines are started on, remembering it through a
 * static weak reference.
 */
#include "shell/UiRoutineHost.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Zanth {

engine::WeakRef<UiRoutineHost>& UiRoutineHost::Slot() {
    static engine::WeakRef<UiRoutineHost> instance;
    return instance;
}

UiRoutineHost* UiRoutineHost::Instance() {
    if (UiRoutineHost* h = Slot().Get())
        return h;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) {
        engine::Log::Error("UiRoutineHost: cannot create the routine host without a scene");
        return nullptr;
    }
    UiRoutineHost& created = scene->CreateObject("UiRoutineHost").AddComponent<UiRoutineHost>();
    // The slot is weak, so once the host is destroyed Get yields null and the next Instance call
    // builds another.
    Slot() = &created;
    return &created;
}

}  // namespace Zanth
