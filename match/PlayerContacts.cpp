// PlayerController: what touching things does.

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "match/BotBrain.h"
#include "match/FarmManager.h"
#include "match/Food.h"
#include "match/GameManager.h"
#include "match/MatchRules.h"
#include "match/PlayerController.h"
#include "match/XpFood.h"
#include "weapons/PlaySkillManager.h"

#include <algorithm>

namespace {

constexpr const char* kPickUpSound = "GotItem";
// Experience food is worth more to a bot than to the human.
constexpr double kBotXpFactor = 1.25;
// A piece worth 20 gives the human 18 points and a bot 25.
constexpr double kHumanXpFactor = 0.9;
constexpr float kBounceForce = 25.0f;

// The list must not be empty. Range leaves out its upper bound, so the index runs from 0 to size -
// 1.
template <typename T>
T Pick(const std::vector<T>& from) {
    return from[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(from.size())))];
}

}  // namespace

// Sorts what was touched by its tag and gives the reward at once. Items are switched off or marked
// as eaten before the reward is given, so one item cannot pay twice.
void PlayerController::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject& item = other.gameObject();
    const bool human = playerType == PlayerType::Player;
    // The sound is for the human alone, but the pickUp event is raised for bots too.
    auto pickUpSound = [this, human, &item] {
        if (GameManager* gm = GameManager::instance(); gm && human)
            gm->PlaySound(kPickUpSound);
        Context().events.pickUp.Raise(PickUpEvent{*this, item.tag()});
    };
    const PlaySkillManager* skills = skillManager.Get();
    // While the suction skill is held, food and hearts come in through the suction area only.
    const bool sucking = skills && skills->HasPassive(PasstiveSkillType::Sucker);
    if (!sucking) {
        if (item.CompareTag("Food")) {
            Food* food = item.GetComponent<Food>();
            // The mark is tested and set before scoring, so when two characters touch the same
            // pellet only the first one eats it.
            if (!food || food->isHadBeAte)
                return;
            food->isHadBeAte = true;
            if (engine::Collider2D* c = food->m_collider.Get())
                c->SetEnabled(false);
            // The pellet is not hidden here: SwallowFood shrinks it first and hides it afterwards,
            // while the score counts immediately.
            SwallowFood(item);
            EatFood(food->score);
            return;
        }
        if (item.CompareTag("XpFood")) {
            const XpFood* piece = item.GetComponent<XpFood>();
            // A piece without an XpFood component is worth 0 but is still taken off the field.
            const int value = piece ? piece->xpValue : 0;
            item.SetActive(false);
            EatFood(MatchRules::RoundHalfEven(value * (human ? kHumanXpFactor : kBotXpFactor)));
            return;
        }
        if (item.CompareTag("Heart")) {
            item.SetActive(false);
            IncreaseHealth();
            pickUpSound();
            return;
        }
    }
    if (item.CompareTag("RandomItem")) {
        item.SetActive(false);
        pickUpSound();
        SetSkill_Effect();
        return;
    }
    const FarmManager* farm = FarmManager::instance();
    if (!farm || item.CompareTag("Untagged"))
        return;
    if (item.CompareTag(farm->settings().fireCountAdd.tag)) {
        item.SetActive(false);
        pickUpSound();
        // The item is used up even when FireCount already stands at its maximum.
        FireCount = std::min(FireCount + 1, farm->settings().maxFireCount);
    } else if (item.CompareTag(farm->settings().invincible.tag)) {
        item.SetActive(false);
        pickUpSound();
        OpenShieldOn(farm->settings().invincibleShieldSeconds);
    }
}

// Shrinks the pellet to nothing while drawing it to the eater. Either object may disappear during
// the tween, so both are held weakly and checked in each callback.
void PlayerController::SwallowFood(engine::GameObject& food) {
    eatingFoodTarget = &food;
    const glm::vec3 start = food.transform().position();
    const engine::WeakRef<engine::GameObject> target = &food;
    const engine::WeakRef<PlayerController> eater = this;
    scene()
        .tweens()
        .Value(&food, 1.0f, 0.0f, kSwallowSeconds)
        .OnUpdate([target, eater, start](float f) {
            engine::GameObject* o = target.Get();
            if (!o)
                return;
            o->transform().SetLocalScale(glm::vec3(f));
            // f falls from 1 to 0, so the mix runs from -0.2 to 0.8: the pellet first backs away a
            // little, passes its start at f = 0.8 and ends four fifths of the way in. The eater's
            // position is read anew each step, so the pellet follows a moving eater.
            if (const PlayerController* p = eater.Get())
                o->transform().SetPosition(glm::mix(start, p->transform().position(), 0.8f - f));
        })
        .OnComplete([target, eater] {
            // A second pellet taken meanwhile is the one being swallowed now.
            if (PlayerController* p = eater.Get(); p && p->eatingFoodTarget == target)
                p->eatingFoodTarget.Reset();
            if (engine::GameObject* o = target.Get())
                o->SetActive(false);
        });
}

// A random item gives a skill when a is 0 to 7, and weather when a is 8 or 9. If some weather is
// already on, those two values give a skill as well.
void PlayerController::SetSkill_Effect() {
    const int a = engine::Random::Range(0, 10);
    // An unset callback counts as no weather.
    const bool weatherOn = curWeakPassiveEffect && curWeakPassiveEffect() != EffectType::None;
    if (a < 8 || weatherOn) {
        // b stays below a, which favours passive skills: with a = 7, b is 0 to 6 and only 4, 5 and
        // 6 give an active one, while a from 1 to 4 always gives a passive one.
        const int b = engine::Random::Range(0, a);
        PlaySkillManager* skills = skillManager.Get();
        if (b > 3) {
            const ActiveSkillType skill = Pick(seedActiveSkillType);
            if (skills)
                skills->SetGainActiveSkill(skill);
        } else {
            const PasstiveSkillType skill = Pick(seedPasstiveSkillType);
            if (skills)
                skills->SetGainPassiveSkill(skill);
        }
        return;
    }
    const EffectType weather = Pick(seedEffectType);
    if (setWeakPassiveEffect)
        setWeakPassiveEffect(weather);
}

// Only opponents push each other away; team mates touch without the extra force, and a dead
// character reacts to nothing.
void PlayerController::OnCollisionEnter2D(const engine::Collision2D& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other || isDeath)
        return;
    if (other->CompareTag("Player")) {
        const auto* opponent = other->GetComponent<PlayerController>();
        if (opponent && IsOpponent(*opponent))
            BouncingEffect(collision, kBounceForce);
    } else if (other->CompareTag("Block") && playerType == PlayerType::AI) {
        // A patrolling bot turns around at a wall (the brain knows whether it patrols).
        if (BotBrain* ai = aiController.Get())
            ai->ChangePositionFirst();
    }
}

void PlayerController::BouncingEffect(const engine::Collision2D& collision, float force) {
    auto* body = gameObject().GetComponent<engine::Rigidbody2D>();
    if (!body || collision.contactCount() == 0)
        return;
    const glm::vec2 p = collision.GetContact(0).point;
    const glm::vec2 c{transform().position()};
    const glm::vec2 away = c - p;
    // Centre and contact point may coincide, and a zero vector has no direction to normalise.
    if (away == glm::vec2(0.0f))
        return;
    const float spin = body->angularVelocity();
    body->AddForceAtPosition(glm::normalize(away) * force, p, engine::ForceMode2D::Impulse);
    body->SetAngularVelocity(spin);  // a bounce never spins the body
}

// Takes in what the suction area catches, in place of the food and heart branches that
// OnTriggerEnter2D skips while the skill is held. Each item loses its collider before it pays, so
// it is not caught again, but stays active for SwallowFood to animate.
void PlayerController::InSucker(engine::Collider2D& other) {
    engine::GameObject& item = other.gameObject();
    const bool human = playerType == PlayerType::Player;
    if (item.CompareTag("Food")) {
        Food* food = item.GetComponent<Food>();
        if (!food || food->isHadBeAte)
            return;
        food->isHadBeAte = true;
        other.SetEnabled(false);
        EatFood(food->score);
    } else if (item.CompareTag("Heart")) {
        other.SetEnabled(false);
        IncreaseHealth();
        if (GameManager* gm = GameManager::instance(); gm && human)
            gm->PlaySound(kPickUpSound);
    } else if (item.CompareTag("XpFood")) {
        other.SetEnabled(false);
        const XpFood* piece = item.GetComponent<XpFood>();
        const int value = piece ? piece->xpValue : 0;
        EatFood(MatchRules::RoundHalfEven(value * (human ? kHumanXpFactor : kBotXpFactor)));
    }
    // A pellet eaten earlier has returned above, so its running tween is not joined by a second
    // one.
    SwallowFood(item);
}
