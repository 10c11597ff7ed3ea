/*
 * Exercises the small helpers of the shell. The table lookup and random picks are tested without a
 * scene, with a fixed seed wherever counts are compared. The deferred calls, the child pool and
 * the update manager need the scene of SceneFixture, whose steps move their time forward. The
 * routine host is tested without a scene on purpose, to see it refuse.
 */
#include "support/SceneFixture.h"

#include "engine/core/Log.h"
#include "shell/AddChild.h"
#include "shell/Defer.h"
#include "shell/Singleton.h"
#include "shell/UiRoutineHost.h"
#include "shell/UpdateManager.h"
#include "shell/UtilsMethod.h"

#include <map>
#include <string>
#include <vector>

namespace {

struct Freq {
    int key;
    int value;
};

TEST(UtilsMethodTest, GetFrequencyPicksTheLastKeyNotAboveTheDay) {
    // The rows are in ascending key order. Day 5 lies between keys 3 and 7 and takes the value of
    // 3, which is 30. Day 0 is below the first key and gives 0, as does an empty table.
    const std::vector<Freq> table{{1, 10}, {3, 30}, {7, 70}};
    const struct {
        int day;
        int expected;
    } cases[] = {{0, 0}, {1, 10}, {2, 10}, {5, 30}, {7, 70}, {9, 70}};
    for (const auto& c : cases)
        EXPECT_EQ(GetFrequency(table, c.day), c.expected) << "day " << c.day;
    EXPECT_EQ(GetFrequency(std::vector<Freq>{}, 5), 0);
}

TEST(UtilsMethodTest, PeakFallFavoursTheMinimum) {
    engine::Random::InitState(7);
    std::map<int, int> counts;
    for (int i = 0; i < 20000; ++i)
        ++counts[UtilsMethod::GetPeakFallRandom(10, 1)];
    EXPECT_GE(counts.begin()->first, 1);
    EXPECT_LE(counts.rbegin()->first, 11);
    // Stops at 9 against 10, so the top value 11 is bounded above but its frequency is not
    // compared.
    for (int v = 1; v < 10; ++v)
        EXPECT_GT(counts[v], counts[v + 1]) << v;

    // Reversed bounds fall from the larger one: (4, 8) gives 7 about 5/9 of the time.
    std::map<int, int> roster;
    for (int i = 0; i < 9000; ++i)
        ++roster[UtilsMethod::GetPeakFallRandom(4, 8)];
    // Shares of 5/9, 3/9 and 1/9 of 9000 draws. Each tolerance is more than five standard
    // deviations wide, so a correct generator passes with practically any seed.
    EXPECT_NEAR(roster[7], 5000, 250);
    EXPECT_NEAR(roster[6], 3000, 250);
    EXPECT_NEAR(roster[5], 1000, 200);
}

TEST(UtilsMethodTest, WeightedBoolBounds) {
    engine::Random::InitState(3);
    int half = 0;
    for (int i = 0; i < 2000; ++i) {
        // Weight 0 must never win and 99 must never lose, while 49 wins about half of the 2000
        // draws.
        EXPECT_FALSE(UtilsMethod::GetRandomBoolWitWeigth(0));
        EXPECT_TRUE(UtilsMethod::GetRandomBoolWitWeigth(99));
        half += UtilsMethod::GetRandomBoolWitWeigth(49) ? 1 : 0;
    }
    EXPECT_NEAR(half, 1000, 120);
}

TEST(UtilsMethodTest, RandomObjectOfEmptyIsNull) {
    std::vector<int> empty;
    // The result is a pointer, so an empty list can be told apart from a list holding a zero.
    EXPECT_EQ(GetRandomObject(empty), nullptr);
    std::vector<int> one{5};
    ASSERT_NE(GetRandomObject(one), nullptr);
    EXPECT_EQ(*GetRandomObject(one), 5);
}

struct Counter {
    int value = 0;
};

TEST(SingletonTest, OneInstanceUntilReset) {
    Singleton<Counter>::Instance().value = 4;
    EXPECT_EQ(Singleton<Counter>::GetInstance().value, 4);
    // After the reset the next access sees a fresh Counter, so the 4 stored above is gone.
    Singleton<Counter>::ResetForTests();
    EXPECT_EQ(Singleton<Counter>::Instance().value, 0);
}

class ShellSceneTest : public testsupport::SceneFixture {};

TEST_F(ShellSceneTest, DeferFramesAndSeconds) {
    Zanth::Defer* defer = Zanth::Defer::Instance();
    ASSERT_NE(defer, nullptr);
    EXPECT_EQ(defer->gameObject().name(), "Defer");
    std::vector<std::string> log;
    // Zero frames means at once, inside the call, so the log is filled before any step.
    defer->Frames(0, [&] { log.emplace_back("now"); });
    EXPECT_EQ(log, (std::vector<std::string>{"now"}));
    defer->Frames(1, [&] { log.emplace_back("next frame"); });
    defer->Seconds(0.5f, [&] { log.emplace_back("half second"); });
    EXPECT_EQ(log.size(), 1u);
    Step(1);
    EXPECT_EQ(log.back(), "next frame");
    // The frame above and these 0.4 s stay short of the half second; the next 0.2 s go past it.
    StepSeconds(0.4);
    EXPECT_EQ(log.size(), 2u);
    StepSeconds(0.2);
    EXPECT_EQ(log.back(), "half second");
    EXPECT_EQ(Zanth::Defer::Instance(), defer);
}

// A plain TEST, so no fixture supplies a scene. The call must return null and log one error.
TEST(ShellNoSceneTest, RoutineHostNeedsAScene) {
    engine::LogCapture capture;
    EXPECT_EQ(Zanth::UiRoutineHost::Instance(), nullptr);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
}

class Item : public engine::Component {};

engine::GameObject& MakeItem(engine::Scene& scene) {
    engine::GameObject& o = scene.CreateObject("item");
    o.AddComponent<Item>();
    // Placed off the origin so the test can tell that AddChild moves new items to zero.
    o.transform().SetLocalPosition({3, 3, 0});
    return o;
}

TEST_F(ShellSceneTest, AddChildGrowsAndHidesThePool) {
    engine::GameObject& parent = scene->CreateObject("list");
    scene->CreateObject("label", &parent);  // a child without the component is left alone
    auto items = AddChild<Item>(parent, MakeItem, 5, false);
    ASSERT_EQ(items.size(), 5u);
    for (Item* i : items) {
        EXPECT_EQ(i->gameObject().parent(), &parent);
        EXPECT_EQ(i->transform().localPosition(), glm::vec3(0.0f));
        EXPECT_TRUE(i->gameObject().activeSelf());
    }
    // Moved and then left over by the smaller request, this item shows that hidden children are
    // reset as well.
    items[4]->transform().SetLocalPosition({1, 2, 0});
    auto again = AddChild<Item>(parent, MakeItem, 3, true);
    // All five come back, not the three asked for. The surplus two are inactive but stay in the
    // list.
    ASSERT_EQ(again.size(), 5u);
    EXPECT_EQ(again, items) << "existing children are reused in child order";
    EXPECT_TRUE(again[2]->gameObject().activeSelf());
    EXPECT_FALSE(again[3]->gameObject().activeSelf());
    EXPECT_FALSE(again[4]->gameObject().activeSelf());
    EXPECT_EQ(again[4]->transform().localPosition(), glm::vec3(0.0f));
    // The label and five items: the second call created nothing.
    EXPECT_EQ(parent.childCount(), 6u);
}

// Writes its id to a shared log, so the entries show both who was updated and in what order.
class Character : public engine::Component, public ICharacterUpdate {
  public:
    Character(std::vector<std::string>& log, std::string id) : log_(log), id_(std::move(id)) {}
    void UpdateMe() override { log_.push_back(id_); }

  private:
    std::vector<std::string>& log_;
    std::string id_;
};

TEST_F(ShellSceneTest, UpdateManagerDrivesActiveCharactersOfItsSnapshot) {
    std::vector<std::string> log;
    auto& manager = scene->CreateObject("UpdateManager").AddComponent<UpdateManager>();
    EXPECT_EQ(UpdateManager::instance(), &manager);
    auto& human = scene->CreateObject("human").AddComponent<Character>(log, "human");
    auto& bot = scene->CreateObject("bot").AddComponent<Character>(log, "bot");
    auto& idle = scene->CreateObject("idle").AddComponent<Character>(log, "idle");
    Step(1);
    EXPECT_TRUE(log.empty()) << "nothing before Initialize";
    // The manager keeps the list given here. "late" is missing from it and never runs, while
    // "idle" is in it but is skipped for being inactive.
    manager.Initialize({&human, &bot, &idle});
    idle.gameObject().SetActive(false);
    scene->CreateObject("late").AddComponent<Character>(log, "late");
    Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"human", "bot"}));
}

}  // namespace
