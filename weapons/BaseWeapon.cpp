#include "weapons/BaseWeapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

void BaseWeapon::ShowDecoration(const char* name, bool shown) {
    if (engine::GameObject* fx = gameObject().Find(name))
        fx->SetActive(shown);
}

void BaseWeapon::SetAdditional(AdditionalEffect effect) {
    if (effect == AdditionalEffect::None && curAddtional == AdditionalEffect::None)
        return;
    curAddtional = effect;
    ShowDecoration("fx_Nor", effect == AdditionalEffect::None);
    ShowDecoration("fx_AddAtk", effect == AdditionalEffect::AddAtk);
    ShowDecoration("fx_Frozen", effect == AdditionalEffect::FrozenMove);
    atk = effect == AdditionalEffect::AddAtk ? 2 : 1;
}

void BaseWeapon::Initialize(AdditionalEffect effect) {
    isGotoDeath = false;
    isDeath = false;
    if (engine::Collider2D* c = thisCollider())
        c->SetEnabled(false);
    if (auto* body = gameObject().GetComponent<engine::Rigidbody2D>())
        body->SetSimulated(false);
    SetAdditional(effect);
}

void BaseWeapon::Stop2Reset() {
    scene().tweens().CancelAll(gameObject());
    CancelInvoke();
    isDeath = false;
    isGotoDeath = false;
    if (engine::Collider2D* c = thisCollider())
        c->SetEnabled(false);
    gameObject().SetActive(false);
}

engine::Collider2D* BaseWeapon::thisCollider() {
    if (!collider_) {
        if (engine::GameObject* trigger = gameObject().Find("Trigger")) {
            collider_ = trigger->GetComponent<engine::Collider2D>();
        }
    }
    return collider_.Get();
}

engine::SpriteRenderer* BaseWeapon::thisRenderer() {
    if (!renderer_)
        renderer_ = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    return renderer_.Get();
}
