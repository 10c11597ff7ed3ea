/*
 * Checks that a pick-up flash taken from the pool again plays exactly like a new one, and that
 * nothing left over from its earlier use cuts it short. Take hands out an active flash, which goes
 * back to the pool by itself when its life time is over. The tests step the scene past that moment
 * and read IdleCount, so their waits are tied to the 1 s life time set in the fixture. Snapshots
 * of the flash and its parts make two plays comparable.
 */
#include "support/SceneFixture.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "match/FoodField.h"
#include "match/ItemOnDisable.h"
#include "match/PickupFlashPool.h"

#include <memory>
#include <vector>

namespace {

using engine::GameObject;

/// What a flash looks like at one moment: its place and size, and each part's place, size and alpha.
struct Look {
    glm::vec3 position{0.0f};
    glm::vec3 scale{0.0f};
    std::vector<glm::vec3> partPositions;
    std::vector<glm::vec3> partScales;
    std::vector<float> partAlphas;
    bool active = false;
};

// Parts are recorded in child order, the ring first and then the sparks. The flash's own position
// is in world space, that of its parts relative to it.
Look LookOf(const GameObject& flash) {
    Look look;
    look.position = flash.transform().position();
    look.scale = flash.transform().localScale();
    look.active = flash.activeInHierarchy();
    for (std::size_t i = 0; i < flash.childCount(); ++i) {
        const GameObject& part = *flash.GetChild(i);
        look.partPositions.push_back(part.transform().localPosition());
        look.partScales.push_back(part.transform().localScale());
        const auto* sprite = part.GetComponent<engine::SpriteRenderer>();
        // No real alpha is negative, so a part without a sprite can't pass for a transparent one.
        look.partAlphas.push_back(sprite ? sprite->color.a : -1.0f);
    }
    return look;
}

// Compares floats exactly. That works because both plays start at the same place and advance by
// the same steps; different step counts would need a tolerance.
void ExpectSameLook(const Look& a, const Look& b) {
    EXPECT_EQ(a.active, b.active);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.scale, b.scale);
    EXPECT_EQ(a.partPositions, b.partPositions);
    EXPECT_EQ(a.partScales, b.partScales);
    EXPECT_EQ(a.partAlphas, b.partAlphas);
}

class PickupFlashPoolTest : public testsupport::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::SpriteAssets::SetRoot(RINGBLADE_TEST_ASSETS);
        flash.ringImage = "Items/flash_ring";
        flash.sparkImage = "Items/spark";
        flash.sparkCount = 4;
        flash.seconds = 0.45f;
        flash.lifeTime = 1.0f;
        // Made after the settings are filled in, since they are handed over here.
        pool = std::make_shared<PickupFlashPool>(flash);
    }
    /// A pick-up that leaves a pooled flash where it is switched off, as the food field builds them.
    GameObject& Pickup(glm::vec3 at) {
        GameObject& o = scene->CreateObject("Heart");
        o.transform().SetPosition(at);
        // The function holds its own shared pointer, so the pool lives at least as long as the
        // component that may call it.
        o.AddComponent<ItemOnDisable>([p = pool](engine::Scene& s) -> GameObject& { return p->Take(s); });
        return o;
    }
    /// The look of a flash over its play: at its start and at a few moments after.
    std::vector<Look> Playing(GameObject& flash) {
        // Takes five looks, at 0, 9, 18, 27 and 36 steps. The parameter hides the settings member
        // of the same name.
        std::vector<Look> looks{LookOf(flash)};
        for (int i = 0; i < 4; ++i) {
            Step(9);
            looks.push_back(LookOf(flash));
        }
        return looks;
    }

    PickupFlashSettings flash;
    std::shared_ptr<PickupFlashPool> pool;
};

TEST_F(PickupFlashPoolTest, AFlashPlayedAgainLooksAndMovesAsAFreshOne) {
    // The reference is built directly and never passes through the pool.
    GameObject& fresh = FoodField::BuildPickupFlash(*scene, flash);
    fresh.transform().SetPosition({3, 4, 0});
    const std::vector<Look> expected = Playing(fresh);
    // Guards the comparison below: if the parts did not change over the play, a reused flash stuck
    // in its final state could still match.
    ASSERT_GT(expected.back().partScales[0].x, expected.front().partScales[0].x) << "the ring grows";
    ASSERT_LT(expected.back().partAlphas[1], 1.0f) << "the sparks fade";

    GameObject& first = pool->Take(*scene);
    first.transform().SetPosition({3, 4, 0});
    // Together these waits exceed the 1 s life time, so the flash has played to its end and its
    // parts are far from their starting values when it is reused.
    Step(40);
    StepSeconds(1.0);
    EXPECT_EQ(pool->IdleCount(), 1u) << "back in the pool after its life time";
    EXPECT_FALSE(first.activeInHierarchy());
    EXPECT_EQ(scene->Find("PickupFlash"), nullptr) << "parked out of the scene's top level";

    GameObject& again = pool->Take(*scene);
    EXPECT_EQ(&again, &first) << "reused, not built anew";
    // The position has to be set again before the looks are taken, as it is part of what is
    // compared.
    again.transform().SetPosition({3, 4, 0});
    const std::vector<Look> replay = Playing(again);
    ASSERT_EQ(replay.size(), expected.size());
    for (std::size_t i = 0; i < replay.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSameLook(replay[i], expected[i]);
    }
}

TEST_F(PickupFlashPoolTest, APickUpsDelayedRemovalLeavesTheNextPlayOfItsFlashAlone) {
    // ItemOnDisable removes its flash 2 s after the pick-up, but the flash is back in the pool after
    // 1 s and may meanwhile play for another pick-up.
    GameObject& first = Pickup({1, 0, 0});
    // Switching the object off is what counts as the pick-up and brings out the flash.
    first.SetActive(false);
    GameObject* flash1 = scene->Find("PickupFlash");
    ASSERT_NE(flash1, nullptr);
    EXPECT_EQ(flash1->transform().position(), glm::vec3(1, 0, 0));
    StepSeconds(1.5);
    ASSERT_EQ(pool->IdleCount(), 1u);

    GameObject& second = Pickup({5, 0, 0});
    second.SetActive(false);
    GameObject* flash2 = scene->Find("PickupFlash");
    // The test means something only if both pick-ups share one flash, since otherwise the first
    // one's removal could not hit the second play.
    ASSERT_EQ(flash2, flash1);
    EXPECT_EQ(flash2->transform().position(), glm::vec3(5, 0, 0));
    // It is now 2.3 s since the first pick-up but only 0.8 s since the second, so the flash must
    // still be showing. After another 0.5 s the second play is 1.3 s old and has gone back.
    StepSeconds(0.8);  // past the first pick-up's 2 s
    ASSERT_EQ(scene->Find("PickupFlash"), flash2) << "still playing for the second pick-up";
    EXPECT_TRUE(flash2->activeInHierarchy());
    StepSeconds(0.5);
    EXPECT_EQ(pool->IdleCount(), 1u);
}

TEST_F(PickupFlashPoolTest, FlashesDestroyedWhileParkedAreReplacedByNewOnes) {
    GameObject& flash1 = pool->Take(*scene);
    StepSeconds(1.2);
    ASSERT_EQ(pool->IdleCount(), 1u);
    GameObject* holder = scene->Find("PickupFlashPool");
    ASSERT_NE(holder, nullptr);
    // A weak reference can be tested after the object is gone, whereas flash1 must not be used
    // once the holder is destroyed.
    const engine::WeakRef<GameObject> old = &flash1;
    // Parked flashes hang under the holder and go with it. The pool must then not count them as
    // idle or hand them out.
    scene->Destroy(*holder);
    Step(1);
    EXPECT_FALSE(old);
    EXPECT_EQ(pool->IdleCount(), 0u);
    GameObject& next = pool->Take(*scene);
    EXPECT_TRUE(next.activeInHierarchy());
    // One ring and the four sparks set in the fixture.
    EXPECT_EQ(next.childCount(), 1u + 4u);
    StepSeconds(1.2);
    EXPECT_EQ(pool->IdleCount(), 1u) << "a new holder parks it";
}

}  // namespace
