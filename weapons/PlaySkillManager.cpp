/*
 * Grants, times and ends the skills of one character. SetGainPassiveSkill closes the skill held
 * before, shows the new one's area or zooms the camera, and starts a timer whose id is kept in
 * ltidGainPasstive; a game over, a disable or a new weather effect can end the skill earlier.
 * Active skills have no timer here, only a charge count and a callback. Start links the areas to
 * the character, and Update keeps the game-over subscription on the current context and reads the
 * shortcut keys.
 */
#include "weapons/PlaySkillManager.h"

#include "common/GameContext.h"
#include "common/WeaponHolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "weapons/BlackHoleShieldCtrl.h"
#include "weapons/SuckerCtrl.h"
#include "weapons/WeakenEffectManager.h"

#include <SDL.h>

#include <algorithm>

namespace {
constexpr float kRangeZoomOut = 1.2f;
// The icon's countdown runs a little past the skill so it never empties before the skill ends.
constexpr float kSkillIconSlack = 0.2f;
}  // namespace

// Both tables are indexed by the enum's number, so the rows must stay in enum order: Sucker is 3
// and reads the fourth row, 8 s.
PlaySkillManager::PlaySkillManager()
    : skillInfo{{PasstiveSkillType::None, 0.0f, 0},
                {PasstiveSkillType::BlackHoleShield, 8.0f, 0},
                {PasstiveSkillType::FireDistenceDouble, 8.0f, 0},
                {PasstiveSkillType::Sucker, 8.0f, 0}},
      gainSkillInfo{{ActiveSkillType::None, 0.0f, 0},
                    {ActiveSkillType::AddAtk, 0.0f, 1},
                    {ActiveSkillType::Frozen, 0.0f, 1}} {}

PlaySkillManager& PlaySkillManager::Build(engine::Scene& scene, engine::GameObject& root, float bodyRadius) {
    auto& manager = root.AddComponent<PlaySkillManager>();
    manager.blackHoleShield = &BlackHoleShieldCtrl::Build(scene, root, bodyRadius);
    manager.Sucker = &SuckerCtrl::Build(scene, root, bodyRadius);
    return manager;
}

bool PlaySkillManager::IsHuman() const {
    const WeaponHolder* pc = playerController.Get();
    return pc && pc->IsHuman();
}

PasstiveSkillType PlaySkillManager::HeldPassive() const {
    return curGainPassiveSkill.empty() ? PasstiveSkillType::None : curGainPassiveSkill.front();
}

bool PlaySkillManager::HasPassive(PasstiveSkillType type) const {
    return std::find(curGainPassiveSkill.begin(), curGainPassiveSkill.end(), type) !=
           curGainPassiveSkill.end();
}

// Clearing first keeps the list at one entry at most, which HeldPassive relies on when it reads
// the front.
void PlaySkillManager::SetPassive(PasstiveSkillType type) {
    curGainPassiveSkill.clear();
    if (type != PasstiveSkillType::None)
        curGainPassiveSkill.push_back(type);
}

void PlaySkillManager::ShowArea(engine::Component* area, bool shown) {
    if (area)
        area->gameObject().SetActive(shown);
}

void PlaySkillManager::ClearIfStill(PasstiveSkillType type) {
    if (HeldPassive() == type)
        SetPassive(PasstiveSkillType::None);
}

// Gaining the held skill again renews it: nothing is closed, the old timer is cancelled and the
// full time starts over, so a shield renewed after 5 s ends 13 s after it was first gained. A
// number outside the table is ignored.
void PlaySkillManager::SetGainPassiveSkill(PasstiveSkillType type) {
    const int row = static_cast<int>(type);
    if (row < 0 || row >= static_cast<int>(skillInfo.size()))
        return;
    // For the human both calls below hide the icon, so they must come before the new icon is shown
    // at the end.
    if (type != HeldPassive()) {
        if (HeldPassive() != PasstiveSkillType::None)
            CloseAllGainPassiveSkill();
        if (auto* weather = gameObject().GetComponent<WeakenEffectManager>())
            weather->CloseAllWeakenEffect();
    }
    SetPassive(type);
    scene().tweens().Cancel(ltidGainPasstive);
    ltidGainPasstive = 0;
    const float d = skillInfo[static_cast<std::size_t>(row)].DefaultTime;
    // Read once and captured by the range timer, so the camera is restored under the same
    // condition that zoomed it out.
    const bool human = IsHuman();
    switch (type) {
        case PasstiveSkillType::Sucker:
            ShowArea(Sucker.Get(), true);
            ltidGainPasstive = scene()
                                   .tweens()
                                   .DelayedCall(&gameObject(), d,
                                                [this] {
                                                    ShowArea(Sucker.Get(), false);
                                                    ClearIfStill(PasstiveSkillType::Sucker);
                                                })
                                   .id();
            break;
        case PasstiveSkillType::FireDistenceDouble:
            ltidGainPasstive =
                scene()
                    .tweens()
                    .DelayedCall(&gameObject(), d,
                                 [this, human] {
                                     if (HeldPassive() != PasstiveSkillType::FireDistenceDouble)
                                         return;
                                     SetPassive(PasstiveSkillType::None);
                                     if (human && restoreCamera)
                                         restoreCamera();
                                 })
                    .id();
            if (human && zoomCamera)
                zoomCamera(kRangeZoomOut);
            break;
        case PasstiveSkillType::BlackHoleShield:
            // Hidden and shown again so a renewed shield starts afresh and meets what is already inside.
            ShowArea(blackHoleShield.Get(), false);
            ShowArea(blackHoleShield.Get(), true);
            ltidGainPasstive = scene()
                                   .tweens()
                                   .DelayedCall(&gameObject(), d,
                                                [this] {
                                                    ShowArea(blackHoleShield.Get(), false);
                                                    ClearIfStill(PasstiveSkillType::BlackHoleShield);
                                                })
                                   .id();
            break;
        case PasstiveSkillType::None:
            break;
    }
    // With 8 s of skill the icon counts down from 8.2 s; None shows no icon.
    if (human && type != PasstiveSkillType::None)
        playerController->Context().services.skillIcons->ShowPassiveSkill(type, d + kSkillIconSlack);
}

void PlaySkillManager::CloseAllGainPassiveSkill() {
    // Read before SetPassive empties the list; afterwards the zoom could no longer be told and the
    // camera would stay zoomed out.
    const bool hadZoom = HasPassive(PasstiveSkillType::FireDistenceDouble);
    SetPassive(PasstiveSkillType::None);
    if (ltidGainPasstive != 0)
        scene().tweens().Cancel(ltidGainPasstive);
    ltidGainPasstive = 0;
    if (IsHuman()) {
        playerController->Context().services.skillIcons->HideSkill();
        if (hadZoom && restoreCamera)
            restoreCamera();
    }
    ShowArea(blackHoleShield.Get(), false);
    ShowArea(Sucker.Get(), false);
}

// Gaining the active skill already held changes nothing, so its charges are not topped up. None is
// a normal row with 0 charges, which is how CloseAllGainActiveSkill empties the count.
void PlaySkillManager::SetGainActiveSkill(ActiveSkillType type) {
    const int row = static_cast<int>(type);
    if (type == curActiveSkill || row < 0 || row >= static_cast<int>(gainSkillInfo.size()))
        return;
    curActiveSkill = type;
    GainActiveTimes = gainSkillInfo[static_cast<std::size_t>(row)].EffectTimes;
    if (IsHuman())
        playerController->Context().services.skillIcons->ShowActiveSkill(type);
    if (onActiveSkillChanged)
        onActiveSkillChanged();
}

void PlaySkillManager::OnGameOver() {
    CloseAllGainPassiveSkill();
    CloseAllGainActiveSkill();
}

void PlaySkillManager::IgnoreKnife(BaseWeapon& weapon) {
    if (BlackHoleShieldCtrl* shield = blackHoleShield.Get())
        shield->IgnoreKnife(weapon);
}

// Both areas get their owner before either is shown, as SuckerCtrl ignores pickups until it has
// one. A skill gained before Start keeps its area, since visibility is taken from the list.
void PlaySkillManager::Start() {
    if (!playerController)
        playerController = gameObject().GetComponent<WeaponHolder>();
    if (WeaponHolder* pc = playerController.Get()) {
        if (BlackHoleShieldCtrl* shield = blackHoleShield.Get())
            shield->Init(*pc);
        if (SuckerCtrl* sucker = Sucker.Get())
            sucker->Init(*pc);
    }
    ShowArea(blackHoleShield.Get(), HasPassive(PasstiveSkillType::BlackHoleShield));
    ShowArea(Sucker.Get(), HasPassive(PasstiveSkillType::Sucker));
    // Running OnEnable again adds no second subscription, because Follow subscribes only for a
    // changed context.
    OnEnable();
}

void PlaySkillManager::OnEnable() {
    gameOver_.SetListening(true);
    ListenGameOver();
}

void PlaySkillManager::ListenGameOver() {
    if (!playerController)
        playerController = gameObject().GetComponent<WeaponHolder>();
    gameOver_.Follow(*this, playerController.Get(), [this] { OnGameOver(); });
}

// Listening stops first, then the skills are ended directly, so a disabled character keeps no
// area, timer or charge.
void PlaySkillManager::OnDisable() {
    gameOver_.SetListening(false);
    OnGameOver();
}

void PlaySkillManager::Update() {
    // Repeated each frame, because the holder's context may change or the holder may be found only
    // later.
    ListenGameOver();
    ReadShortcuts();
}

void PlaySkillManager::ReadShortcuts() {
    WeaponHolder* pc = playerController.Get();
    if (!pc || !(pc->IsHuman() || isSetAllAi))
        return;
    const engine::Input* input = pc->Context().input;
    if (!input)
        return;
    if (input->KeyDown(SDL_SCANCODE_H))
        SetGainPassiveSkill(PasstiveSkillType::Sucker);
    else if (input->KeyDown(SDL_SCANCODE_J))
        SetGainPassiveSkill(PasstiveSkillType::BlackHoleShield);
    else if (input->KeyDown(SDL_SCANCODE_L))
        SetGainPassiveSkill(PasstiveSkillType::FireDistenceDouble);
    if (input->KeyDown(SDL_SCANCODE_I))
        SetGainActiveSkill(ActiveSkillType::AddAtk);
    else if (input->KeyDown(SDL_SCANCODE_O))
        SetGainActiveSkill(ActiveSkillType::Frozen);
}
