#pragma once
// The shipped arena without its food field, with a match running: the human and two bots placed where
// a test wants them, without spawn shields; the other bots out of the way.

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "match/MatchFixture.h"
#include "weapons/BaseWeapon.h"
#include "weapons/PlaySkillManager.h"

#include <string>
#include <vector>

namespace testsupport {

/// Records what the match asks of the platform layer.
class RecordingPlatform : public IPlatform {
  public:
    void Haptic(const std::string& kind) override { haptics.push_back(kind); }
    std::vector<std::string> haptics;
};

class CombatFixture : public MatchFixture {
  protected:
    void SetUp() override {
        MatchFixture::SetUp();
        Build(1, true);
        context().services.platform.Set(platform);
        gm->StartGame();
        Step(1);
        ClearPickUps();
        const std::vector<PlayerController*> roster = gm->Roster();
        for (std::size_t i = 3; i < roster.size(); ++i)
            roster[i]->gameObject().SetActive(false);
        Place(Human(), {0.0f, 0.0f});
        Place(Bot(1), {6.0f, 0.0f});
        Place(Bot(2), {0.0f, 6.0f});
        for (PlayerController* p : {&Human(), &Bot(1), &Bot(2)})
            Expose(*p);
        Step(1);
    }
    /// A fresh arena for the next case of a table.
    void Fresh() {
        TearDown();
        SetUp();
    }
    PlayerController& Bot(std::size_t i) { return *gm->Roster()[i]; }
    /// Takes the food and pick-ups off the field (the experience food pools stay), so only what a
    /// test does changes the scores.
    void ClearPickUps() {
        const int food = engine::LayerMask::NameToLayer("Food");
        const int item = engine::LayerMask::NameToLayer("Item");
        for (engine::Collider2D* c : scene->FindObjectsOfType<engine::Collider2D>()) {
            const int layer = c->gameObject().layer();
            if (layer == food || layer == item)
                c->gameObject().SetActive(false);
        }
    }
    /// Where the tests' ground lies: open grass, clear of the obstacles.
    static constexpr glm::vec2 kOrigin{-16.0f, 0.0f};
    /// Puts `p` at `at` from the tests' origin, at rest.
    void Place(PlayerController& p, glm::vec2 at) {
        p.transform().SetPosition({kOrigin.x + at.x, kOrigin.y + at.y, 0.0f});
        if (auto* body = p.gameObject().GetComponent<engine::Rigidbody2D>())
            body->SetVelocity(glm::vec2(0.0f));
    }
    /// No shield, free to throw, a known number of hearts.
    void Expose(PlayerController& p, int hearts = 3) {
        p.CancelInvoke("ShieldOff");
        p.isHaveShield = false;
        p.isFire = false;
        p.SetCurrentHealth(hearts);
    }
    void Arm(PlayerController& p, WEAPONTYPE type) {
        p.SetWeaponType(type);
        p.InitKnives();
    }
    /// A throw from `p` toward `target` (from the tests' origin).
    void ThrowAt(PlayerController& p, glm::vec2 target) {
        const glm::vec3 from = p.transform().position();
        p.AirFire({kOrigin.x + target.x - from.x, 0.0f, kOrigin.y + target.y - from.y});
    }
    std::vector<BaseWeapon*> Flying(PlayerController& p) {
        std::vector<BaseWeapon*> out;
        for (const auto& w : p.weapons()) {
            if (w && w->gameObject().activeSelf() && w->gameObject().parent() == gm->knivesParent.Get())
                out.push_back(w.Get());
        }
        return out;
    }
    void GiveSkill(PlayerController& p, PasstiveSkillType skill) {
        p.skillManager->curGainPassiveSkill = {skill};
    }
    void GiveActive(PlayerController& p, ActiveSkillType skill, int uses = 1) {
        p.skillManager->SetGainActiveSkill(skill);
        p.skillManager->GainActiveTimes = uses;
    }

    RecordingPlatform platform;
};

}  // namespace testsupport
