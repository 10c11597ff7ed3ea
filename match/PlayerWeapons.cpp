// PlayerController: the ring of eight weapons held in the hand.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "match/AttributesManager.h"
#include "match/GameDataPotint.h"
#include "match/GameManager.h"
#include "match/PlayerController.h"
#include "shell/Singleton.h"
#include "weapons/BaseWeapon.h"
#include "weapons/PlaySkillManager.h"

#include <algorithm>

void PlayerController::SetWeaponType(WEAPONTYPE value) {
    if (value == _weaponType)
        return;
    // Stored first, because SetCurUseKnife builds the ring from it.
    _weaponType = value;
    SetCurUseKnife();
}

// Replaces the whole ring with copies of the current type's template. Without a hand or a game
// manager the old ring stays.
void PlayerController::SetCurUseKnife() {
    engine::GameObject* hand = handTransform();
    GameManager* gm = GameManager::instance();
    if (!hand || !gm)
        return;
    std::vector<BaseWeapon*> held = hand->GetComponentsInChildren<BaseWeapon>(true);
    // A full hand of the right type needs no rebuilding.
    if (held.size() >= static_cast<std::size_t>(kRingSize) && held.front()->weaponType == _weaponType)
        return;
    // Instances out of the hand (in flight) belong to the ring as well.
    for (auto& ref : weapons_) {
        // Weapons already found in the hand are skipped, so that none is destroyed twice.
        if (BaseWeapon* w = ref.Get(); w && std::find(held.begin(), held.end(), w) == held.end())
            held.push_back(w);
    }
    bool throwOut = false;
    for (BaseWeapon* w : held) {
        // A throw whose last weapon goes with the old ring can never end: its lock goes too.
        throwOut = throwOut || w->isMultLast;
        w->gameObject().SetActive(false);
        // Taken out of the hand first, so that a later search of the hand does not find the old
        // weapon.
        w->gameObject().SetParent(nullptr, false);
        scene().Destroy(w->gameObject());
    }
    weapons_.clear();
    if (throwOut)
        isFire = false;
    // The type's number is the template's index. Without a template the ring stays empty, which
    // the throw and CheckCurrentKnife both check for.
    const auto index = static_cast<std::size_t>(_weaponType);
    if (index >= gm->weaponTemplates.size() || !gm->weaponTemplates[index])
        return;
    for (int i = 0; i < kRingSize; ++i) {
        engine::GameObject& copy = scene().Instantiate(gm->weaponTemplates[index], hand);
        copy.transform().SetLocalPosition(glm::vec3(0.0f));
        // Only the first copy shows in the hand; the others wait inactive.
        copy.SetActive(i == 0);
        BaseWeapon* weapon = copy.GetComponent<BaseWeapon>();
        if (!weapon)
            continue;
        IgnoreKnife(*weapon);
        weapon->Initialize(AdditionalEffect::None);
        weapon->playerController = this;
        weapons_.emplace_back(weapon);
    }
    if (playerType == PlayerType::Player) {
        if (GameDataPotint* data = GameDataPotint::Instance()) {
            if (const WeaponCfg* row = data->FindWeaponCfg(_weaponType)) {
                AttributesManager& atb = Singleton<AttributesManager>::Instance();
                // AtkDistance 4 gives 0.2, which CheckInfo turns into a distance of 10 * 1.2 = 12.
                // FlySpeed 5 also gives 0.2 and cuts the flight time to 80%. Both reach the
                // player's stats at the next CheckInfo. A type without a row leaves the previous
                // values.
                atb.preAddAttackDistance = static_cast<float>(row->AtkDistance - 2) / 10.0f;
                atb.preFireFlyTime = static_cast<float>(row->FlySpeed - 3) / 10.0f;
            }
        }
    }
}

// Keeps a weapon from hitting its own thrower. Only this pair of colliders is affected, so each
// new copy needs the call; FireAttack repeats it at launch.
void PlayerController::IgnoreKnife(BaseWeapon& weapon) {
    auto* own = gameObject().GetComponent<engine::Collider2D>();
    engine::Collider2D* other = weapon.thisCollider();
    if (own && other)
        engine::Physics2D::IgnoreCollision(*own, *other, true);
    if (PlaySkillManager* skills = skillManager.Get())
        skills->IgnoreKnife(weapon);
}

// Calls the whole ring back, weapons in flight included: each is made opaque, hidden and put in
// the hand. CheckCurrentKnife then shows the next one.
void PlayerController::InitKnives() {
    engine::GameObject* hand = handTransform();
    for (auto& ref : weapons_) {
        BaseWeapon* w = ref.Get();
        if (!w)
            continue;
        if (engine::SpriteRenderer* r = w->thisRenderer())
            r->color.a = 1.0f;
        w->gameObject().transform().SetLocalPosition(glm::vec3(0.0f));
        w->gameObject().SetActive(false);
        if (hand)
            w->gameObject().SetParent(hand, false);
    }
    CheckCurrentKnife();
}

// Readies the weapons that the next throw will use and shows the first. It walks a copy of
// currentKnifeIndex, so FireAttack later starts from the same slot: index 7 of eight with a
// FireCount of 2 readies slots 7 and 0.
void PlayerController::CheckCurrentKnife() {
    const int count = static_cast<int>(weapons_.size());
    engine::GameObject* hand = handTransform();
    if (count == 0 || FireCount <= 0 || !hand)
        return;
    const auto& pos = settings_.defaultKnifePosition;
    const auto& rot = settings_.defaultKnifeRotation;
    const auto& size = settings_.defaultKnifeSize;
    int index = currentKnifeIndex % count;
    for (int i = 0; i < FireCount; ++i) {
        if (BaseWeapon* w = weapons_[static_cast<std::size_t>(index)].Get()) {
            w->Stop2Reset();
            engine::GameObject& o = w->gameObject();
            o.SetParent(hand, false);
            o.SetActive(i == 0);
            o.transform().SetLocalPosition({pos, 0.0f});
            o.transform().SetLocalEulerAngles(rot);
            o.transform().SetLocalScale(size);
        }
        index = (index + 1) % count;
    }
    SetNextAtkEffect();
}

// Marks the next weapon with the active skill's effect without spending a charge; GetSkillEffect
// does that at the throw. Other skills leave the weapon unchanged.
void PlayerController::SetNextAtkEffect() {
    if (weapons_.empty())
        return;
    BaseWeapon* w =
        weapons_[static_cast<std::size_t>(currentKnifeIndex % static_cast<int>(weapons_.size()))].Get();
    PlaySkillManager* skills = skillManager.Get();
    if (!w || !skills)
        return;
    if (skills->curActiveSkill == ActiveSkillType::AddAtk) {
        w->SetAdditional(AdditionalEffect::AddAtk);
    } else if (skills->curActiveSkill == ActiveSkillType::Frozen) {
        w->SetAdditional(AdditionalEffect::FrozenMove);
    }
}
