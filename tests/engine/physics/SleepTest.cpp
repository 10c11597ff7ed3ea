#include "PhysicsFixture.h"

#include <gtest/gtest.h>

namespace physicstest {
namespace {

using engine::GameObject;
using engine::Rigidbody2D;

class SleepTest : public PhysicsTest {
  protected:
    /// A resting pick-up: a trigger on a body that may sleep.
    GameObject& Pellet(const std::string& name, glm::vec2 at) {
        GameObject& o = Object(name, at);
        auto& body = o.AddComponent<Rigidbody2D>();
        body.SetSleepingAllowed(true);
        o.AddComponent<engine::CircleCollider2D>(0.2f).SetIsTrigger(true);
        o.AddComponent<Recorder>();
        return o;
    }
    /// A resting character: a solid circle on a body that never sleeps (the default).
    GameObject& Character(glm::vec2 at) {
        GameObject& o = Object("Character", at);
        o.AddComponent<Rigidbody2D>().SetDrag(6.0f);
        o.AddComponent<engine::CircleCollider2D>(0.85f);
        o.AddComponent<Recorder>();
        return o;
    }
    static Rigidbody2D& Body(GameObject& o) { return *o.GetComponent<Rigidbody2D>(); }
};

TEST_F(SleepTest, OnlyBodiesThatOptInFallAsleepAndAnyMoveByCodeWakesThem) {
    GameObject& pellet = Pellet("Pellet", {5, 0});
    GameObject& character = Character({-5, 0});
    StepFixed(60);  // well past Box2D's half second of rest
    EXPECT_FALSE(Body(pellet).isAwake());
    EXPECT_TRUE(Body(character).isAwake()) << "a character never sleeps";

    const struct {
        const char* what;
        bool awakeAtOnce;  // a move target takes effect in the step
        std::function<void()> move;
    } wakers[] = {
        {"transform moved", true,
         [&] {
             pellet.transform().SetPosition({6, 1, 0});
         }},
        {"velocity set", true,
         [&] {
             Body(pellet).SetVelocity({0.5f, 0});
         }},
        {"impulse", true,
         [&] {
             Body(pellet).AddForce({0.2f, 0}, engine::ForceMode2D::Impulse);
         }},
        {"move target", false,
         [&] {
             Body(pellet).MovePosition({6, 2});
         }},
        {"collider resized", true, [&] { pellet.GetComponent<engine::CircleCollider2D>()->SetRadius(0.3f); }},
    };
    for (const auto& w : wakers) {
        Body(pellet).SetVelocity({0, 0});
        StepFixed(60);
        ASSERT_FALSE(Body(pellet).isAwake()) << w.what;
        w.move();
        if (w.awakeAtOnce) {
            EXPECT_TRUE(Body(pellet).isAwake()) << w.what;
        }
        StepFixed(1);
        EXPECT_TRUE(Body(pellet).isAwake()) << w.what << ", after the step";
    }
}

TEST_F(SleepTest, APelletPutOnARestingCharacterIsStillSeenAndSoIsOneItDriftsInto) {
    GameObject& character = Character({0, 0});
    GameObject& pellet = Pellet("Pellet", {5, 0});
    GameObject& far = Pellet("Far", {-5, 0});
    StepFixed(60);
    ASSERT_FALSE(Body(pellet).isAwake());
    ASSERT_FALSE(Body(far).isAwake());
    auto& eater = *character.GetComponent<Recorder>();
    ASSERT_TRUE(eater.log.empty());

    // Dropped by code onto the character, which has been resting all along.
    pellet.transform().SetPosition({0.3f, 0.2f, 0});
    StepFixed(1);
    EXPECT_EQ(eater.Count("TriggerEnter:Pellet"), 1);
    EXPECT_EQ(pellet.GetComponent<Recorder>()->Count("TriggerEnter:Character"), 1);

    // The character walks into a pellet that sleeps where it lies.
    for (int i = 0; i < 60 && eater.Count("TriggerEnter:Far") == 0; ++i) {
        Body(character).SetVelocity({-6, 0});
        StepFixed(1);
    }
    EXPECT_EQ(eater.Count("TriggerEnter:Far"), 1);
}

TEST_F(SleepTest, APelletActivatedOnARestingCharacterIsSeen) {
    GameObject& character = Character({0, 0});
    StepFixed(60);
    GameObject& pellet = Pellet("Pellet", {0, 0.5f});
    pellet.SetActive(false);
    StepFixed(60);
    pellet.SetActive(true);
    StepFixed(1);
    EXPECT_EQ(character.GetComponent<Recorder>()->Count("TriggerEnter:Pellet"), 1);
}

TEST_F(SleepTest, AnAreaPlacedOnSleepingPelletsSeesThemWhateverCarriesIt) {
    // A static area has no body of its own to update its contacts: moving it must wake what it lands
    // on. An area carried by a moving body (a kinematic child, or a shape on the character) is awake
    // itself, and an awake moving body's contacts are updated even against sleepers.
    struct Case {
        const char* what;
        std::function<GameObject&(GameObject& holder)> area;  // builds the area under or as `holder`
        bool moveHolder;                                      // the holder's transform is moved
    };
    const Case cases[] = {
        {"static area moved by code",
         [&](GameObject& holder) -> GameObject& {
             holder.AddComponent<engine::CircleCollider2D>(0.5f).SetIsTrigger(true);
             holder.AddComponent<Recorder>();
             return holder;
         },
         true},
        {"kinematic area carried by a moving character",
         [&](GameObject& holder) -> GameObject& {
             holder.AddComponent<Rigidbody2D>().SetDrag(6.0f);
             GameObject& area = Object("Area", {0, 0}, &holder);
             area.AddComponent<Rigidbody2D>(engine::RigidbodyType2D::Kinematic);
             area.AddComponent<engine::CircleCollider2D>(0.5f).SetIsTrigger(true);
             area.AddComponent<Recorder>();
             return area;
         },
         true},
        {"area on the character itself, walking",
         [&](GameObject& holder) -> GameObject& {
             holder.AddComponent<Rigidbody2D>().SetDrag(6.0f);
             holder.AddComponent<engine::CircleCollider2D>(0.5f).SetIsTrigger(true);
             holder.AddComponent<Recorder>();
             return holder;
         },
         false},
    };
    for (const Case& c : cases) {
        if (&c != cases) {  // a fresh world for each case
            TearDown();
            SetUp();
        }
        GameObject& pellet = Pellet("Pellet", {4, 0});
        GameObject& holder = Object("Holder", {0, 0});
        GameObject& area = c.area(holder);
        StepFixed(60);
        ASSERT_FALSE(Body(pellet).isAwake()) << c.what;
        if (c.moveHolder) {
            holder.transform().SetPosition({4.2f, 0, 0});
            StepFixed(2);
        } else {
            for (int i = 0; i < 60 && area.GetComponent<Recorder>()->Count("TriggerEnter:Pellet") == 0; ++i) {
                Body(holder).SetVelocity({6, 0});
                StepFixed(1);
            }
        }
        EXPECT_EQ(area.GetComponent<Recorder>()->Count("TriggerEnter:Pellet"), 1) << c.what;
        EXPECT_EQ(pellet.GetComponent<Recorder>()->Count("TriggerEnter:" + area.name()), 1) << c.what;
    }
}

}  // namespace
}  // namespace physicstest
