// PlayerController: the throw, from the press to the weapons in flight.

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Animator.h"
#include "match/AniAttributesManager.h"
#include "match/BotBrain.h"
#include "match/GameManager.h"
#include "match/PlayerController.h"
#include "shell/Singleton.h"
#include "weapons/BaseWeapon.h"
#include "weapons/PlaySkillManager.h"

#include <algorithm>

namespace {
constexpr int kMaxFireCount = 3;
// Seconds to either side of the bot's middle delay: a middle of 0.5 gives a wait between 0.3 and
// 0.7.
constexpr float kFireDelaySpread = 0.2f;
constexpr float kDoubleRange = 1.5f;
}  // namespace

// A missing direction becomes the zero vector, which AirFire takes as "throw along moveDir".
void PlayerController::ThrowAnswer::Throw(PlayerController& human, std::optional<glm::vec3> direction) {
    human.AirFire(direction.value_or(glm::vec3(0.0f)));
}

// Throws along the aim as it stands. isFire blocks while a throw is out, firePending_ while one is
// still waiting to start.
void PlayerController::Fire() {
    if (isDeath || isFire || firePending_)
        return;
    if (engine::Animator* animator = BodyAnimator())
        animator->SetTrigger("tAtk");
    StartThrow();
}

// Turns the arrow while the press is held and throws nothing. The press is noted even when the
// arrow may not turn; AirFire clears it.
void PlayerController::SetFireArrDir(const glm::vec3& dir) {
    isPointDonw = true;
    if (isDeath || isFire)
        return;
    const glm::vec3 d = dir == glm::vec3(0.0f) ? moveDir : dir;
    if (engine::GameObject* arrow = parts.fireArr.Get())
        arrow->transform().SetLocalRotation(GetRealAngle2DQuanterion(-d));
}

void PlayerController::AirFire(const glm::vec3& dir) {
    if (!isDeath && !isFire && !firePending_) {
        const glm::vec3 d = dir == glm::vec3(0.0f) ? moveDir : dir;
        // FireAttack takes its directions from this node, so it is turned before the throw starts.
        if (engine::GameObject* aim = parts.fireDir.Get())
            aim->transform().SetLocalRotation(GetFireAngle2DQuaternion(-d));
        if (engine::Animator* animator = BodyAnimator())
            animator->SetTrigger("tAtk");
        StartThrow();
    }
    // The press is over even when the throw was refused.
    isPointDonw = false;
}

void PlayerController::StartThrow() {
    // One throw at a time: presses during a bot's wait (or a human's same frame) start nothing more.
    firePending_ = true;
    fireRoutine_ = StartRoutine(FireAttack());
    // With no routine to clear it, the flag would block every later throw.
    if (!fireRoutine_)
        firePending_ = false;
}

// Drops a throw that is still waiting. isFire stays as it is, since it belongs to a throw already
// made.
void PlayerController::StopThrowRoutine() {
    if (fireRoutine_)
        StopRoutine(fireRoutine_);
    fireRoutine_ = {};
    firePending_ = false;
}

// Each call with charges left spends one, even if the active skill has no effect listed here, so a
// throw must ask only once. The effect is chosen before the countdown, because the last charge
// also resets the active skill.
AdditionalEffect PlayerController::GetSkillEffect() {
    PlaySkillManager* skills = skillManager.Get();
    if (!skills || skills->GainActiveTimes <= 0)
        return AdditionalEffect::None;
    AdditionalEffect effect = AdditionalEffect::None;
    if (skills->curActiveSkill == ActiveSkillType::AddAtk) {
        effect = AdditionalEffect::AddAtk;
    } else if (skills->curActiveSkill == ActiveSkillType::Frozen) {
        effect = AdditionalEffect::FrozenMove;
    }
    if (--skills->GainActiveTimes <= 0)
        skills->SetGainActiveSkill(ActiveSkillType::None);
    return effect;
}

// A bot first waits a random time, a human goes straight on. The weapons then leave from the ring
// one after another, and isFire locks out further throws.
engine::Routine PlayerController::FireAttack() {
    if (playerType == PlayerType::AI) {
        const BotBrain* ai = aiController.Get();
        const float middle = Singleton<AniAttributesManager>::Instance()
                                 .GetAtbByDiffIdx(ai ? ai->diffIdx : 0)
                                 ->FireDelayTimeMiddle;
        co_await engine::WaitSeconds{
            engine::Random::Range(middle - kFireDelaySpread, middle + kFireDelaySpread)};
    }
    // Cleared before the early return below, or a throw given up there would block the next one.
    firePending_ = false;
    fireRoutine_ = {};
    // A bot that died during its wait throws nothing.
    if (isFire || isDeath)
        co_return;
    FireCount = std::min(FireCount, kMaxFireCount);
    engine::GameObject* aim = parts.fireDir.Get();
    const int ring = static_cast<int>(weapons_.size());
    // A hammer launches nothing here, but isFire is still set at the end.
    if (_weaponType != WEAPONTYPE::Hammer && aim && ring > 0) {
        const PlaySkillManager* skills = skillManager.Get();
        const float range =
            currentFireDistance *
            (skills && skills->HasPassive(PasstiveSkillType::FireDistenceDouble) ? kDoubleRange : 1.0f);
        const glm::vec3 from = aim->transform().position();
        for (int i = 0; i < FireCount; ++i) {
            // The index wraps round the ring: with eight weapons, index 7 and three to throw,
            // slots 7, 0 and 1 are used and 2 is next. An empty slot is stepped over and uses up
            // its turn.
            BaseWeapon* w = weapons_[static_cast<std::size_t>(currentKnifeIndex % ring)].Get();
            currentKnifeIndex = (currentKnifeIndex + 1) % ring;
            if (!w)
                continue;
            // Only the last weapon carries the skill effect and the end-of-throw mark, so a triple
            // throw costs one charge.
            const bool last = i == FireCount - 1;
            glm::vec3 dir = aim->transform().up();
            // Further weapons fan out along the children of the aim node, the second along child
            // 0, the third along child 1. Without such a child they fly straight ahead.
            if (i > 0 && aim->childCount() >= static_cast<std::size_t>(i))
                dir = aim->GetChild(static_cast<std::size_t>(i - 1))->transform().up();
            // CheckCurrentKnife leaves all but the first weapon inactive, so the others must be
            // switched on here.
            w->gameObject().SetActive(true);
            w->Initialize(last ? GetSkillEffect() : AdditionalEffect::None);
            // The target is a point, not a direction: a distance of 10 with the double-range
            // passive ends 15 units away.
            w->Fly(from + dir * range, currentKnifeFlyTime, last);
            IgnoreKnife(*w);
        }
        if (playerType == PlayerType::Player) {
            if (GameManager* gm = GameManager::instance())
                gm->PlaySound("Throw");
        }
    }
    isFire = true;
}
