/*
 * Runs the minimap inside a full match scene and compares it with the game manager's roster, arena
 * ranges and alive count. Each test builds the scene for one screen size, starts the game and lets
 * 0.2 s pass, so that the map's repeating refresh has run before it is looked at. A later change
 * to a character, the game state or the arena is likewise followed by stepped time before the next
 * comparison.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/CameraRigFixture.h"
#include "match/MiniMapCtrl.h"

namespace {

using testsupport::CameraRigFixture;

class MiniMapTest : public CameraRigFixture {
  protected:
    MiniMapCtrl& Map() { return *rig->miniMap.Get(); }
    // Markers are in roster order, so marker i stands for roster[i] and index 0 is the human. at()
    // throws on an index past the end instead of reading beyond the list.
    engine::GameObject& Marker(std::size_t i) { return *Map().markers().at(i).Get(); }
    engine::GameObject& Panel() { return Map().gameObject(); }
};

TEST_F(MiniMapTest, MarkersFollowTheRosterAndTheLivingAreCounted) {
    GameManager& g = BuildOn({1080, 1920});
    EXPECT_FALSE(Panel().activeSelf()) << "no minimap in the menu";
    g.StartGame();
    StepSeconds(0.2);
    ASSERT_TRUE(Panel().activeInHierarchy());
    const auto roster = g.Roster();
    ASSERT_EQ(Map().markers().size(), roster.size());
    // Map units per world unit. A marker area 200 wide with an upper Y bound of 50 would give 200
    // / (2 * 50) = 2.
    EXPECT_FLOAT_EQ(Map().rat, Map().miniPlayerRoot->size().x / (2.0f * g.areaRangeY.y));
    EXPECT_EQ(g.aliveCount, static_cast<int>(roster.size()));
    for (std::size_t i = 0; i < roster.size(); ++i) {
        engine::GameObject& m = Marker(i);
        EXPECT_TRUE(m.activeSelf()) << i;
        EXPECT_EQ(m.GetChild(0)->activeSelf(), i == 0) << "only the human's marker carries the you mark";
        EXPECT_EQ(m.GetComponent<engine::Image>()->color, roster[i]->currentColor) << i;
        // There is no offset term, so a character at the arena's origin sits at anchored position
        // zero.
        const glm::vec2 expected = glm::vec2(roster[i]->transform().localPosition()) * Map().rat;
        EXPECT_NEAR(m.GetComponent<engine::RectTransform>()->anchoredPosition().x, expected.x, 1e-3f) << i;
        EXPECT_NEAR(m.GetComponent<engine::RectTransform>()->anchoredPosition().y, expected.y, 1e-3f) << i;
    }
    engine::GameObject& root = Map().miniPlayerRoot->gameObject();
    EXPECT_EQ(root.GetChild(root.childCount() - 1), &Marker(0)) << "the human's marker draws on top";

    // A character its death sequence has switched off is hidden and no longer counted.
    roster[2]->gameObject().SetActive(false);
    // The count follows the object's active flag, and it takes a refresh to notice the change.
    StepSeconds(0.5);
    EXPECT_FALSE(Marker(2).activeSelf());
    EXPECT_EQ(g.aliveCount, static_cast<int>(roster.size()) - 1);
    roster[2]->gameObject().SetActive(true);
    StepSeconds(0.5);
    EXPECT_TRUE(Marker(2).activeSelf());
    EXPECT_EQ(g.aliveCount, static_cast<int>(roster.size()));
}

TEST_F(MiniMapTest, TheMenuHidesTheMapAndStopsItsRefresh) {
    GameManager& g = BuildOn({1920, 1080});
    g.StartGame();
    StepSeconds(0.2);
    EXPECT_TRUE(Map().IsInvoking(MiniMapCtrl::kUpdateName));
    g.SetCurrentGameState(GameManager::GameState::Menu);
    Step(1);
    EXPECT_FALSE(Panel().activeSelf());
    EXPECT_FALSE(Map().IsInvoking(MiniMapCtrl::kUpdateName));
    // Taken after the map is hidden, so a refresh that still ran would come out one lower.
    const int counted = g.aliveCount;
    g.Roster()[1]->gameObject().SetActive(false);
    StepSeconds(1.0);
    EXPECT_EQ(g.aliveCount, counted) << "nothing is recounted in the menu";

    g.StartGame();
    StepSeconds(0.2);
    EXPECT_TRUE(Panel().activeSelf());
    EXPECT_TRUE(Map().IsInvoking(MiniMapCtrl::kUpdateName));
    EXPECT_EQ(Map().markers().size(), g.Roster().size()) << "the markers are made once";
}

TEST_F(MiniMapTest, TheArenaRectangleShowsTheLiveBounds) {
    GameManager& g = BuildOn({1080, 2340});
    g.StartGame();
    StepSeconds(0.2);
    engine::RectTransform& arena = *Map().arenaRect.Get();
    // Holds because the full X range is as wide as twice areaRangeY.y, the length rat is derived
    // from.
    EXPECT_NEAR(arena.size().x, Map().miniPlayerRoot->size().x, 1e-3f)
        << "the full arena spans the marker area";
    g.ShrinkMap();
    // Gives the shrink time to finish; the width is then worked out from the ranges as they stand,
    // at a scale that has not grown to make up for the smaller arena.
    StepSeconds(5.5);
    const float width = (g.areaRangeX.y - g.areaRangeX.x) * Map().rat;
    EXPECT_LT(width, Map().miniPlayerRoot->size().x);
    EXPECT_NEAR(arena.size().x, width, 1e-3f);
}

}  // namespace
