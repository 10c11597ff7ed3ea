/*
 * Keeps weak references to the characters given to Initialize and steps the active ones each
 * frame.
 */
#include "shell/UpdateManager.h"

#include "engine/core/GameObject.h"

engine::WeakRef<UpdateManager>& UpdateManager::Slot() {
    static engine::WeakRef<UpdateManager> first;
    return first;
}

UpdateManager::UpdateManager() {
    // Later instances leave the slot alone while the first lives, and they do not take over when
    // it dies.
    if (!Slot())
        Slot() = this;
}

UpdateManager::~UpdateManager() = default;

UpdateManager* UpdateManager::instance() {
    return Slot().Get();
}

void UpdateManager::Initialize(const std::vector<engine::Component*>& characters) {
    playerList.assign(characters.begin(), characters.end());
    isInit = true;
}

void UpdateManager::Update() {
    if (!isInit)
        return;
    for (auto& ref : playerList) {
        engine::Component* c = ref.Get();
        // Destroyed or inactive entries stay listed, so a reactivated character is stepped again.
        if (!c || !c->gameObject().activeInHierarchy())
            continue;
        if (auto* character = dynamic_cast<ICharacterUpdate*>(c))
            character->UpdateMe();
    }
}
