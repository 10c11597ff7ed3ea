/*
 * Checks which colliders are allowed to meet, by ignoring single pairs or by a layer matrix that
 * is loaded from JSON or changed at run time. The scene tests set a filter, run fixed steps and
 * read the recorders, where an empty log means the pair never met. Others query the layer table
 * directly, without stepping. That table is reached through static calls, so a test that uses
 * layer names loads them before looking them up. Filters are also changed while pairs overlap,
 * since existing contacts must follow the new rule.
 */
#include "PhysicsFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace physicstest {
namespace {

using engine::GameObject;
using engine::PhysicsLayers;
using Log = std::vector<std::string>;

class FilteringTest : public PhysicsTest {
  protected:
    /// Two balls heading at each other, meeting at x = 0 after about 0.15 s.
    std::pair<GameObject*, GameObject*> Approaching() {
        // The centres start 4 apart and the radii add up to 1, so a gap of 3 closes at 20 units a
        // second in 0.15 s.
        return {&Ball("L", {-2, 0}, 0.5f, {10, 0}), &Ball("R", {2, 0}, 0.5f, {-10, 0})};
    }
};

TEST_F(FilteringTest, IgnoredPairPassesThroughAndCanBeRestored) {
    auto [l, r] = Approaching();
    engine::Physics2D::IgnoreCollision(Col(*l), Col(*r));
    // Asked with the colliders swapped: an ignore belongs to the pair, whichever comes first.
    EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(Col(*r), Col(*l)));
    StepFixed(25);  // they would meet after 7-8 steps
    EXPECT_TRUE(Rec(*l).log.empty());
    EXPECT_GT(Pos(*l).x, Pos(*r).x) << "they passed through each other";

    // Allowed again while overlapping: they touch again on the next steps.
    Body(*l).SetVelocity({0, 0});
    Body(*r).SetVelocity({0, 0});
    // Half a unit between centres with radii of 0.5 is a clear overlap. Both balls are at rest, so
    // the enter can only come from lifting the ignore.
    r->transform().SetPosition({Pos(*l).x + 0.5f, 0, 0});
    engine::Physics2D::IgnoreCollision(Col(*l), Col(*r), false);
    StepFixed(2);
    EXPECT_EQ(Rec(*l).log, (Log{"CollisionEnter:R"}));
}

TEST_F(FilteringTest, IgnoringATouchingPairEndsItWithExits) {
    GameObject& area = Box("Area", {0, 0}, {2, 2}, true);
    GameObject& ball = Ball("Ball", {0, 0});
    StepFixed();
    ASSERT_EQ(Rec(ball).log, (Log{"TriggerEnter:Area"}));
    engine::Physics2D::IgnoreCollision(Col(ball), Col(area));
    StepFixed();
    EXPECT_EQ(Rec(ball).log, (Log{"TriggerEnter:Area", "TriggerExit:Area"}));
    EXPECT_EQ(Rec(area).log, (Log{"TriggerEnter:Ball", "TriggerExit:Ball"}));
    // Takes the collider out of the world and back while it still overlaps the area. If that lost
    // the ignore, a third entry would appear in the log.
    Col(ball).SetEnabled(false);
    Col(ball).SetEnabled(true);
    StepFixed(2);
    EXPECT_EQ(Rec(ball).log.size(), 2u) << "the ignore lasts while the colliders live";
}

TEST_F(FilteringTest, LayersThatDoNotCollidePassThroughUntilTheLayerChanges) {
    ASSERT_TRUE(PhysicsLayers::LoadJson(R"({"layers": ["Default", "Ghost", "Solid"],
                                            "doNotCollide": [["Ghost", "Solid"]]})",
                                        "test"));
    auto [l, r] = Approaching();
    l->SetLayer(engine::LayerMask::NameToLayer("Ghost"));
    r->SetLayer(engine::LayerMask::NameToLayer("Solid"));
    // In 0.5 s each ball travels 5 units, so they end at x = 3 and x = -3, having swapped sides.
    StepFixed(25);
    EXPECT_TRUE(Rec(*l).log.empty());
    EXPECT_GT(Pos(*l).x, Pos(*r).x);

    // Back towards each other, and the ghost turns solid at run time.
    Body(*l).SetVelocity({-10, 0});
    Body(*r).SetVelocity({10, 0});
    // Only Ghost against Solid is blocked, so once both balls are Solid the pair may collide.
    l->SetLayer(engine::LayerMask::NameToLayer("Solid"));
    // From 3 and -3 a gap of 5 closes at 20 units a second in 0.25 s, about half of these steps.
    StepFixed(25);
    EXPECT_EQ(Rec(*l).log, (Log{"CollisionEnter:R"}));
    EXPECT_LT(Pos(*r).x, Pos(*l).x);
}

TEST_F(FilteringTest, ChangingTheMatrixRefiltersExistingContacts) {
    ASSERT_TRUE(PhysicsLayers::LoadJson(R"({"layers": ["Default", "A", "B"]})", "test"));
    GameObject& area = Box("Area", {0, 0}, {2, 2}, true);
    GameObject& ball = Ball("Ball", {0, 0});
    // Layers can be set by index too; an index is the name's place in the list, here A = 1 and B =
    // 2.
    area.SetLayer(1);
    ball.SetLayer(2);
    StepFixed();
    ASSERT_EQ(Rec(ball).log.size(), 1u);
    engine::Physics2D::IgnoreLayerCollision(1, 2);
    EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(2, 1));
    // Nothing has moved, so the exit comes from the changed matrix alone.
    StepFixed();
    EXPECT_EQ(Rec(ball).log, (Log{"TriggerEnter:Area", "TriggerExit:Area"}));
}

TEST_F(FilteringTest, LayerFileFormat) {
    // The empty string holds slot 2 open, so Food is 3, Sucker 4 and UI 5. "*" stands for every
    // layer, UI itself included. The pair naming the unlisted "Nowhere" does not make the load
    // fail.
    ASSERT_TRUE(PhysicsLayers::LoadJson(R"({
        "layers": ["Default", "Player", "", "Food", "Sucker", "UI"],
        "collideOnlyWith": {"Sucker": ["Food"]},
        "doNotCollide": [["Food", "Food"], ["UI", "*"], ["Food", "Nowhere"]]
    })",
                                        "test"));
    EXPECT_EQ(PhysicsLayers::NameToLayer("Food"), 3);
    EXPECT_EQ(PhysicsLayers::NameToLayer(""), -1) << "an unused slot has no name to find";
    EXPECT_EQ(PhysicsLayers::LayerToName(2), "");
    // Each name sets the bit of its index: 2 for Player and 8 for Food, so the mask is 10.
    EXPECT_EQ(engine::LayerMask::GetMask("Player", "Food"), (1u << 1) | (1u << 3));
    struct Pair {
        const char* a;
        const char* b;
        bool collide;
    };
    // Sucker does not meet itself because its collideOnlyWith list names only Food. Player meets
    // itself because no rule mentions that pair.
    for (const Pair& p :
         {Pair{"Player", "Food", true}, Pair{"Food", "Food", false}, Pair{"Sucker", "Food", true},
          Pair{"Sucker", "Player", false}, Pair{"Sucker", "Sucker", false}, Pair{"UI", "Default", false},
          Pair{"UI", "UI", false}, Pair{"Player", "Player", true}}) {
        EXPECT_EQ(PhysicsLayers::Collides(PhysicsLayers::NameToLayer(p.a), PhysicsLayers::NameToLayer(p.b)),
                  p.collide)
            << p.a << " / " << p.b;
    }
}

TEST_F(FilteringTest, BrokenLayerFilesFallBackToDefaultsWithALogLine) {
    engine::LogCapture capture;
    EXPECT_FALSE(PhysicsLayers::LoadJson("{\"layers\": [", "broken.json"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(PhysicsLayers::NameToLayer("Default"), 0);
    // After a failed load even layers without a name, such as 31, collide with the rest.
    EXPECT_TRUE(PhysicsLayers::Collides(0, 31));
    EXPECT_FALSE(PhysicsLayers::LoadFile("/nonexistent/Physics.json"));
    // The capture has not been cleared, so this counts the error from the broken text and the one
    // from the absent file.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2);

    // Wrong member types are reported and skipped; the rest of the file still counts.
    capture.Clear();
    EXPECT_TRUE(PhysicsLayers::LoadJson(R"({"layers": ["Default", 7, "Default", "Wall"],
                                            "doNotCollide": [["Wall"], ["Wall", "Wall"]]})",
                                        "odd.json"));
    // The rejected entries 7 and the second "Default" still use up slots 1 and 2, so Wall keeps
    // index 3.
    EXPECT_EQ(PhysicsLayers::NameToLayer("Wall"), 3);
    EXPECT_EQ(PhysicsLayers::LayerToName(1), "");
    EXPECT_EQ(PhysicsLayers::LayerToName(2), "") << "a repeated name is not taken twice";
    EXPECT_FALSE(PhysicsLayers::Collides(3, 3));
    // One warning each for the number, the repeated name and the pair with a single member. Count
    // before the GetMask call below, which logs another one for "Lava".
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 3);
    EXPECT_EQ(engine::LayerMask::GetMask("Wall", "Lava"), 1u << 3);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                                 "unknown physics layer \"Lava\" left out of a layer mask"));
}

TEST_F(FilteringTest, ShippedLayerFileKeepsWeaponsAndSuctionToTheirTargets) {
    // Reads the real asset, so a change to the layer names or rules in that file can fail this
    // test.
    ASSERT_TRUE(PhysicsLayers::LoadFile(std::filesystem::path(RINGBLADE_TEST_ASSETS) / "Scene/Physics.json"));
    auto collides = [](const char* a, const char* b) {
        return PhysicsLayers::Collides(PhysicsLayers::NameToLayer(a), PhysicsLayers::NameToLayer(b));
    };
    EXPECT_TRUE(collides("Player", "Player"));
    EXPECT_TRUE(collides("Player", "Food"));
    EXPECT_TRUE(collides("Player", "Wall"));
    EXPECT_TRUE(collides("Weapon", "Player"));
    EXPECT_TRUE(collides("Weapon", "Shield"));
    EXPECT_FALSE(collides("Weapon", "Weapon"));
    EXPECT_FALSE(collides("Weapon", "Wall"));
    EXPECT_FALSE(collides("Weapon", "Food"));
    EXPECT_TRUE(collides("Sucker", "Food"));
    EXPECT_TRUE(collides("Sucker", "XpFood"));
    EXPECT_TRUE(collides("Sucker", "Item"));
    EXPECT_FALSE(collides("Sucker", "Player"));
    EXPECT_FALSE(collides("Food", "Food"));
    EXPECT_FALSE(collides("UI", "Player"));
}

}  // namespace
}  // namespace physicstest

namespace physicstest {
namespace {

// Pellets are switched off when eaten and on again at a new place, over and over: each time the body
// and its colliders (one on a child) come back with their layers, trigger kind, size and place.
TEST_F(FilteringTest, ABodySwitchedOffAndOnAgainKeepsItsFilteringShapeAndPlace) {
    ASSERT_TRUE(PhysicsLayers::LoadJson(R"({"layers": ["Default", "Ghost", "Solid"],
                                            "doNotCollide": [["Ghost", "Solid"]]})",
                                        "test"));
    const int ghost = engine::LayerMask::NameToLayer("Ghost");
    GameObject& pellet = Object("Pellet", {0, 0});
    pellet.SetLayer(ghost);
    pellet.AddComponent<engine::Rigidbody2D>().SetSleepingAllowed(true);
    pellet.AddComponent<engine::CircleCollider2D>(0.5f).SetIsTrigger(true);
    pellet.AddComponent<Recorder>();
    // The rim has a collider but no body of its own, so it belongs to the pellet's body and has to
    // leave and return with it.
    GameObject& rim = Object("Rim", {0, 0}, &pellet);
    rim.SetLayer(ghost);
    rim.AddComponent<engine::BoxCollider2D>(glm::vec2(0.4f, 0.4f)).SetIsTrigger(true);
    GameObject& wall = Box("Wall", {50, 0}, {3, 3}, true);
    wall.SetLayer(engine::LayerMask::NameToLayer("Solid"));

    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        const glm::vec2 at{static_cast<float>(round) * 5.0f, 0.0f};
        pellet.SetActive(false);
        // Moved while switched off, so the body has to pick up the new place when it is activated,
        // not the one it had when it left.
        pellet.transform().SetPosition(glm::vec3(at, 0.0f));
        wall.transform().SetPosition(glm::vec3(at, 0.0f));  // on top of it, but on a layer it ignores
        pellet.SetActive(true);
        EXPECT_EQ(Body(pellet).attachedColliders().size(), 2u) << "the child's collider joins again";
        EXPECT_EQ(Body(pellet).position(), at);
        EXPECT_TRUE(Col(pellet).isTrigger());
        // The circle's radius is 0.5, so a point 0.45 from the centre is inside and one at 0.55 is
        // outside. Together they pin down both the size and the place.
        EXPECT_TRUE(Col(pellet).OverlapPoint(at + glm::vec2(0.45f, 0.0f)));
        EXPECT_FALSE(Col(pellet).OverlapPoint(at + glm::vec2(0.55f, 0.0f)));

        // A ball on Default falls through the circle and the rim.
        GameObject& ball = Ball("Ball" + std::to_string(round), at + glm::vec2(0.0f, 3.0f), 0.3f, {0, -10});
        // At its starting speed the ball drops 4 units in 20 steps, from 3 above the pellet to
        // about 1 below, which takes it through both triggers.
        StepFixed(20);
        EXPECT_EQ(Rec(ball).Count("TriggerEnter:Pellet"), 1);
        EXPECT_EQ(Rec(ball).Count("TriggerEnter:Rim"), 1);
        // The name must follow the colon directly: in "TriggerEnter:Ball1" the colon is at 12 and
        // "Ball" at 13. An entry naming the pellet has no "Ball" in it and fails.
        for (const std::string& entry : Rec(wall).log)
            EXPECT_EQ(entry.find("Ball"), entry.find(':') + 1) << entry << ": the wall meets only the ball";
        // The pellet's log is not cleared between rounds, so this covers all rounds so far.
        EXPECT_EQ(Rec(pellet).Count("TriggerEnter:Wall"), 0);
        Rec(wall).log.clear();
        // The ball is still inside the wall's trigger, so its exit can land in the log just
        // cleared. It names a ball and so passes the next round's check.
        scene->Destroy(ball);
        StepFixed(1);
    }
}

}  // namespace
}  // namespace physicstest
