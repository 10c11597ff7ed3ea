// Pick-ups sleep while they rest; that must change nothing a match produces. The shipped scene is
// played twice with the same seed and the characters steered the same way, once as shipped and once
// with every body kept awake, and the scores and contact messages must agree.

#include "MatchFixture.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "match/PlayerController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace {

/// Steers its character on a slowly turning course and counts the trigger enters it hears.
class Wander : public engine::Component {
  public:
    Wander(PlayerController& player, int index) : player_(&player), index_(static_cast<float>(index)) {}
    void FixedUpdate() override {
        const float s = static_cast<float>(step_++);
        const float a = index_ * 2.4f + s * 0.015f + 0.8f * std::sin(s * 0.05f + index_);
        player_->Move(glm::vec3(std::cos(a), 0.0f, std::sin(a)));
    }
    void OnTriggerEnter2D(engine::Collider2D&) override { ++enters; }
    int enters = 0;

  private:
    PlayerController* player_;
    float index_;
    long step_ = 0;
};

class SleepingMatchTest : public testsupport::MatchFixture {
  protected:
    /// Scores and contact counts of every character after a seeded match of `frames` frames.
    std::string Play(bool keepAwake, int frames) {
        GameManager& g = Build(7);
        g.currentGameMode = GameManager::GameMode::FFA;
        g.StartGame();
        std::vector<Wander*> wanderers;
        int index = 0;
        for (PlayerController* p : g.Roster())
            wanderers.push_back(&p->gameObject().AddComponent<Wander>(*p, index++));
        int sleepers = 0;
        for (engine::Rigidbody2D* body : scene->FindObjectsOfType<engine::Rigidbody2D>(true)) {
            sleepers += body->sleepingAllowed() ? 1 : 0;
            if (keepAwake)
                body->SetSleepingAllowed(false);
        }
        EXPECT_GT(sleepers, 200) << "the shipped pick-ups may sleep";
        int asleepAtSomePoint = 0;
        for (int f = 0; f < frames; ++f) {
            Step(1);
            if (f == frames / 2) {
                for (engine::Rigidbody2D* body : scene->FindObjectsOfType<engine::Rigidbody2D>())
                    asleepAtSomePoint += body->inWorld() && !body->isAwake() ? 1 : 0;
            }
        }
        if (!keepAwake) {
            EXPECT_GT(asleepAtSomePoint, 100) << "most pellets rest asleep";
        }
        std::string out;
        std::size_t i = 0;
        for (const PlayerController* p : g.Roster()) {
            out += p->name + "=" + std::to_string(p->currentScore()) + "/" +
                   std::to_string(wanderers[i++]->enters) + " ";
        }
        ClearScene();
        return out;
    }
};

TEST_F(SleepingMatchTest, TheSameSeedGivesTheSameScoresAndContactsAsAMatchWithEverythingAwake) {
    const std::string asShipped = Play(false, 1800);
    const std::string allAwake = Play(true, 1800);
    EXPECT_EQ(asShipped, allAwake);
    EXPECT_NE(asShipped.find('/'), std::string::npos);
    std::cout << "scores/contacts: " << asShipped << "\n";
}

}  // namespace
