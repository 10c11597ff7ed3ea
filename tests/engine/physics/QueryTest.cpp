/*
 * Checks the overlap queries of Physics2D, which take a circle or a point and a layer mask and
 * return the matching colliders. The calls are static and take no world, so they rely on the one
 * the fixture has created. No test here steps the simulation: each answer must reflect the objects
 * as they stand at the moment of the call.
 */
#include "PhysicsFixture.h"

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace physicstest {
namespace {

using engine::GameObject;
using engine::Physics2D;

class QueryTest : public PhysicsTest {
  protected:
    void SetUp() override {
        // The base SetUp resets the layers, so the names have to be loaded after it and before a
        // test looks one up.
        PhysicsTest::SetUp();
        ASSERT_TRUE(engine::PhysicsLayers::LoadJson(R"({"layers": ["Default", "Player", "Food", "Weapon"]})",
                                                    "test"));
    }
    // Returns its argument, so it can wrap the call that creates the object.
    GameObject& On(GameObject& o, const char* layer) {
        o.SetLayer(engine::LayerMask::NameToLayer(layer));
        return o;
    }
    // A set makes the comparison independent of result order, but it also hides duplicates; the
    // count checked for the kept-list form would reveal those.
    static std::set<std::string> Names(const std::vector<engine::Collider2D*>& colliders) {
        std::set<std::string> out;
        for (auto* c : colliders)
            out.insert(c->gameObject().name());
        return out;
    }
};

TEST_F(QueryTest, OverlapCircleAllTestsExactShapesAndLayerMasks) {
    On(Ball("P1", {1, 0}), "Player");
    // The ball's lower edge is at 1.4 - 0.5 = 0.9, just inside the query radius of 1.
    On(Ball("P2", {0, 1.4f}), "Player");
    On(Box("F1", {-1, 0}, {0.5f, 0.5f}, true), "Food");  // triggers count
    // A diamond whose bounds overlap the circle's bounds while the shape stays 1.76 away (a flat side
    // faces the origin).
    GameObject& diamond = On(Box("F2", {1.6f, 1.6f}, {1, 1}, true), "Food");
    // The centre is 1.6 * sqrt(2) = 2.263 from the origin, and the flat side lies half a unit
    // nearer, at 1.763.
    diamond.transform().SetEulerAngles({0, 0, 45});
    On(Box("W1", {0, -1}, {0.2f, 0.2f}, false), "Weapon");
    On(Ball("Far", {10, 10}), "Player");

    using Set = std::set<std::string>;
    struct Case {
        std::uint32_t mask;
        Set expected;
    };
    const Case cases[] = {
        {engine::LayerMask::kEverything, Set{"P1", "P2", "F1", "W1"}},
        {engine::LayerMask::GetMask("Player"), Set{"P1", "P2"}},
        {engine::LayerMask::GetMask("Food", "Weapon"), Set{"F1", "W1"}},
        {engine::LayerMask::GetMask("Default"), Set{}},
    };
    // The kept-list form answers the same, replacing whatever the list held.
    std::vector<engine::Collider2D*> kept{&Col(diamond)};
    for (const Case& c : cases) {
        EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 1.0f, c.mask)), c.expected) << c.mask;
        EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({0, 0}, 1.0f, kept, c.mask), c.expected.size()) << c.mask;
        EXPECT_EQ(Names(kept), c.expected) << c.mask;
    }
    // Radii 1.7 and 1.8 bracket the diamond's distance of 1.763, so only the second may find it.
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 1.7f, engine::LayerMask::GetMask("Food"))),
              (Set{"F1"}));
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 1.8f, engine::LayerMask::GetMask("Food"))),
              (Set{"F1", "F2"}));
}

TEST_F(QueryTest, QueriesSkipDisabledAndUnsimulatedCollidersAndFollowChanges) {
    GameObject& a = Ball("A", {0, 0});
    GameObject& b = Ball("B", {3, 0}, 0.5f);
    using Set = std::set<std::string>;
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 1.0f)), (Set{"A"}));

    // The left edge moves from 3 - 0.5 = 2.5 to 3 - 2.5 = 0.5, inside the radius of 1.
    Get<engine::CircleCollider2D>(b).SetRadius(2.5f);  // now reaches the origin's circle
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 1.0f)), (Set{"A", "B"}));
    b.transform().SetPosition({5, 0, 0});  // a move between steps is seen at once
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 1.0f)), (Set{"A"}));

    // Each switch is turned back on before the next is tried, so every empty result has a single
    // cause.
    Col(a).SetEnabled(false);
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 1.0f).empty());
    Col(a).SetEnabled(true);
    Body(a).SetSimulated(false);
    EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, 1.0f).empty());
    Body(a).SetSimulated(true);
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 1.0f)), (Set{"A"}));
}

TEST_F(QueryTest, OverlapPointFindsTheShapeUnderThePoint) {
    GameObject& board = On(Box("Board", {2, 2}, {2, 1}, false), "Food");
    // The box now spans x 1.5 to 2.5 and y 1 to 3. Unrotated it would give the opposite answers
    // for the next two points.
    board.transform().SetEulerAngles({0, 0, 90});  // now 1 wide and 2 tall
    EXPECT_EQ(Physics2D::OverlapPoint({2, 2.9f}), &Col(board));
    EXPECT_EQ(Physics2D::OverlapPoint({2.9f, 2}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 2.9f}, engine::LayerMask::GetMask("Player")), nullptr);
    EXPECT_TRUE(Col(board).OverlapPoint({2, 1.1f}));
}

}  // namespace
}  // namespace physicstest
