// The game scene built from the shipped assets, as the program builds it: the values in
// assets/Scene reach the arena, the food field and the roster.

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "match/FarmManager.h"
#include "match/MatchFixture.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <vector>

namespace {

using engine::GameObject;

// Parses one data file from the shipped Scene folder, so the expected values are read from the
// assets and not repeated here. A file that cannot be opened leaves nothing to parse, and the
// parse then throws, which fails the test.
nlohmann::json SceneData(const char* name) {
    std::ifstream in(std::string(RINGBLADE_TEST_ASSETS) + "/Scene/" + name + ".json");
    return nlohmann::json::parse(in);
}

class ShippedSceneTest : public testsupport::MatchFixture {
  protected:
    // Takes just the direct children of Walls tagged wall_area, in child order. The pointers
    // belong to the scene, so the list holds only while that scene stands, and both tests call
    // this after Build().
    std::vector<GameObject*> Obstacles() {
        std::vector<GameObject*> out;
        for (GameObject* wall : scene->Find("Walls")->children()) {
            if (wall->CompareTag("wall_area"))
                out.push_back(wall);
        }
        return out;
    }
};

TEST_F(ShippedSceneTest, TheArenaHasItsObstaclesWallsFoodAndRoster) {
    const nlohmann::json match = SceneData("Match");
    const nlohmann::json food = SceneData("Food");
    Build();

    const std::vector<GameObject*> obstacles = Obstacles();
    // The loop below uses one index for both lists, so a difference in size has to end the test
    // here.
    ASSERT_EQ(obstacles.size(), match["wallAreas"].size());
    ASSERT_GE(obstacles.size(), 1u) << "the shipped arena has obstacles";
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        // Each row is read as x, y, width, height: entries 0 and 1 must match the position,
        // entries 2 and 3 the box size. Obstacles must therefore keep the order of the rows.
        const auto& area = match["wallAreas"][i];
        const glm::vec3 at = obstacles[i]->transform().position();
        EXPECT_FLOAT_EQ(at.x, area[0].get<float>());
        EXPECT_FLOAT_EQ(at.y, area[1].get<float>());
        const auto* box = obstacles[i]->GetComponent<engine::BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger());
        EXPECT_EQ(box->size(), glm::vec2(area[2].get<float>(), area[3].get<float>()));
        EXPECT_GT(obstacles[i]->childCount(), 0u) << "an obstacle is drawn";
    }
    EXPECT_EQ(gm->Walls.size(), 4u);
    for (const auto& wall : gm->Walls)
        EXPECT_TRUE(wall) << "the four outer walls stand";

    const int characters = static_cast<int>(gm->Roster().size());
    EXPECT_GE(characters, 5) << "the human and four to seven bots";
    EXPECT_LE(characters, 8);

    gm->StartGame();
    StepSeconds(3.5);  // the mystery items come a little after the start
    const FarmManager* farm = FarmManager::instance();
    ASSERT_NE(farm, nullptr);
    EXPECT_EQ(static_cast<int>(farm->foods.size()), food["foodCount"].get<int>());
    EXPECT_EQ(static_cast<int>(farm->hearts.size()), food["heartCount"].get<int>());
    EXPECT_EQ(static_cast<int>(farm->randomItem.size()), food["randomItemCount"].get<int>());
}

TEST_F(ShippedSceneTest, TheObstaclesPushTheHumanOut) {
    Build();
    gm->StartGame();
    Step(1);
    for (GameObject* obstacle : Obstacles()) {
        const glm::vec3 centre = obstacle->transform().position();
        const glm::vec2 size = obstacle->GetComponent<engine::BoxCollider2D>()->size();
        // The start lies 0.1 off the centre on both axes, which is inside any obstacle wider and
        // higher than 0.2.
        Human().transform().SetPosition(centre + glm::vec3(0.1f, 0.1f, 0.0f));
        Step(3);
        const glm::vec3 at = Human().transform().position();
        // Judges the character's position, not its outline. For a 4 by 2 obstacle, inside means
        // less than 2 away in x and also less than 1 in y, so standing exactly on an edge counts
        // as out.
        const bool inside = std::abs(at.x - centre.x) < size.x / 2 && std::abs(at.y - centre.y) < size.y / 2;
        EXPECT_FALSE(inside) << "pushed out of the obstacle at " << centre.x << "," << centre.y;
    }
}

}  // namespace
