/*
 * Hands out effect objects by type, taking an idle copy from the pool or building one from its
 * template. PlayFx places and shows the object and, given a positive play time, schedules
 * ReturnToPool to hide and store it. Pools and timers hold weak references, because an effect can
 * be destroyed together with the parent it was attached to.
 */
#include "weapons/FxManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "weapons/FxTemplates.h"

namespace {
// Returns a reference to the pointer, so the constructor and the destructor can assign the same
// slot that Instance reads.
FxManager*& Current() {
    static FxManager* current = nullptr;
    return current;
}
}  // namespace

// The names serve as object names for flash effects and in the missing-template error; an unlisted
// type reads "None".
const char* FxTypeName(FxType type) {
    switch (type) {
        case FxType::fx_HitBlast1:
            return "fx_HitBlast1";
        case FxType::fx_FecesSmoke:
            return "fx_FecesSmoke";
        case FxType::fx_AfterGlow001:
            return "fx_AfterGlow001";
        case FxType::fx_SnowFire:
            return "fx_SnowFire";
        case FxType::fx_BombExplosion:
            return "fx_BombExplosion";
        case FxType::fx_Windmill:
            return "fx_Windmill";
        case FxType::fx_LavalExplosion:
            return "fx_LavalExplosion";
        case FxType::fx_circleExplosion:
            return "fx_circleExplosion";
        default:
            return "None";
    }
}

FxManager::FxManager(TemplateList templates, GameContext* context)
    : fxTemplates(std::move(templates)), context_(context) {
    Current() = this;
    // The first template of a type wins; empty entries are skipped.
    for (const auto& [type, builder] : fxTemplates) {
        if (builder && !templateMap.contains(type))
            templateMap.emplace(type, builder);
    }
}

FxManager::~FxManager() {
    // An older manager destroyed after a newer one was created must not clear the newer one's
    // registration.
    if (Current() == this)
        Current() = nullptr;
}

FxManager* FxManager::Instance() {
    return Current();
}

FxManager& FxManager::Build(engine::Scene& scene, GameContext& context) {
    engine::GameObject& holder = scene.CreateObject("FxManager");
    return holder.AddComponent<FxManager>(FxTemplates::Shipped(), &context);
}

engine::GameObject* FxManager::PlayFx(FxType fxType, glm::vec3 position, engine::GameObject* parent,
                                      float playTime) {
    engine::GameObject* fx = nullptr;
    auto& pool = fxPool[fxType];
    while (!fx && !pool.empty()) {
        fx = pool.front().Get();  // a pooled copy destroyed with an old parent is skipped
        pool.erase(pool.begin());
    }
    if (!fx) {
        const auto it = templateMap.find(fxType);
        if (it == templateMap.end()) {
            engine::Log::Error("{} get fx null", FxTypeName(fxType));
            return nullptr;
        }
        fx = &scene().Instantiate(it->second, &gameObject());
        fx->SetActive(false);
    }
    fx->transform().SetPosition(position);
    fx->SetParent(parent, true);
    // Shown only after it is placed and attached, so whatever OnEnable starts begins at the right
    // spot. Reused and new copies both arrive here switched off.
    fx->SetActive(true);
    if (playTime > 0.0f) {
        const engine::WeakRef<engine::GameObject> ref = fx;
        Invoke("ReturnFx", playTime, [this, fxType, ref] { ReturnToPool(fxType, ref); });
    }
    return fx;
}

void FxManager::ReturnToPool(FxType fxType, const engine::WeakRef<engine::GameObject>& ref) {
    engine::GameObject* fx = ref.Get();
    if (!fx)
        return;
    // Hiding runs OnDisable, where explosions give back the owner's contact and release slowed
    // characters.
    if (fx->activeSelf())
        fx->SetActive(false);
    // Moved back under the manager so that an idle copy does not die with the character it was
    // attached to.
    fx->SetParent(&gameObject(), true);
    fxPool[fxType].push_back(ref);
}

// Entries whose object has been destroyed still count, since PlayFx is what drops them. Using find
// also avoids creating an empty pool for a type that was never played.
std::size_t FxManager::IdleCount(FxType fxType) const {
    const auto it = fxPool.find(fxType);
    return it == fxPool.end() ? 0 : it->second.size();
}
