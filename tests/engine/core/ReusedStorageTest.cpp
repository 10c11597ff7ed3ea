// The per-frame bookkeeping keeps its storage for reuse (scheduled calls, routine frames, the child
// lists walked on activation). These tests pin that reuse never mixes up one user's state with
// another's.

#include "support/SceneFixture.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace reusedstorage {
namespace {

using engine::Component;
using engine::GameObject;
using engine::Routine;

class ReusedStorageTest : public testsupport::HostFixture {};

TEST_F(ReusedStorageTest, RepeatingCallsKeepTheirOwnCapturesWhileTheListGrowsUnderThem) {
    // The call runs out of its entry; scheduling many more from inside it moves the entries.
    std::vector<std::string> fired;
    int extra = 0;
    const std::array<char, 40> bulky{'w', 'i', 'd', 'e'};  // too big for a small-function buffer
    host->InvokeRepeating("AVeryLongNameThatNoShortStringHolds", 0.0f, 0.0f, [&, bulky, n = 0]() mutable {
        fired.push_back(std::string(bulky.data()) + std::to_string(++n));
        for (int i = 0; i < 40; ++i)
            host->Invoke("Filler", 0.0f, [&extra] { ++extra; });
    });
    host->InvokeRepeating("Second", 0.0f, 0.0f,
                          [&, n = 100]() mutable { fired.push_back(std::to_string(++n)); });
    Step(3);
    EXPECT_EQ(fired, (std::vector<std::string>{"wide1", "101", "wide2", "102", "wide3", "103"}));
    EXPECT_EQ(extra, 80) << "the fillers of a frame fire on the next one";
    EXPECT_TRUE(host->IsInvoking("AVeryLongNameThatNoShortStringHolds"));
    host->CancelInvoke("AVeryLongNameThatNoShortStringHolds");
    Step(1);
    EXPECT_EQ(fired.back(), "104");
    EXPECT_FALSE(host->IsInvoking("AVeryLongNameThatNoShortStringHolds"));
    EXPECT_FALSE(host->IsInvoking("NeverScheduled"));
    host->CancelInvoke("NeverScheduled");  // a name never seen cancels nothing
    EXPECT_TRUE(host->IsInvoking("Second"));
}

Routine Counts(int id, int frames, std::vector<int>& log) {
    std::array<int, 32> locals{};  // a bigger frame, so frames of several sizes are reused
    locals[0] = id;
    for (int i = 0; i < frames; ++i) {
        co_await engine::NextFrame{};
        locals[1] += 1;
    }
    log.push_back(locals[0] * 100 + locals[1]);
}

Routine Short(int id, std::vector<int>& log) {
    co_await engine::NextFrame{};
    log.push_back(id);
}

TEST_F(ReusedStorageTest, RoutinesStartedAfterManyHaveEndedRunWithTheirOwnState) {
    std::vector<int> log;
    for (int i = 0; i < 50; ++i) {
        host->StartRoutine(i % 2 ? Short(i, log) : Counts(i, 1, log));
    }
    Step(2);
    ASSERT_EQ(log.size(), 50u);
    // Some routines stop half-way: their frames are given back as well.
    for (int i = 0; i < 10; ++i)
        host->StartRoutine(Counts(1000 + i, 100, log));
    Step(1);
    object->SetActive(false);
    object->SetActive(true);
    log.clear();
    for (int i = 1; i <= 20; ++i)
        host->StartRoutine(i % 2 ? Counts(i, i, log) : Short(i, log));
    EXPECT_EQ(scene->routines().Count(), 20u);
    Step(25);
    std::vector<int> expected;
    for (int i = 1; i <= 20; ++i)
        expected.push_back(i % 2 ? i * 100 + i : i);
    std::sort(log.begin(), log.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(log, expected);
    EXPECT_EQ(scene->routines().Count(), 0u);
}

/// Activates another tree from its own OnEnable and takes a sibling away from its parent.
class Meddler : public Component {
  public:
    GameObject* other = nullptr;
    GameObject* sibling = nullptr;
    GameObject* elsewhere = nullptr;
    void OnEnable() override {
        if (other)
            other->SetActive(true);
        if (sibling)
            sibling->SetParent(elsewhere, false);
    }
};

class Seen : public Component {
  public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};

TEST_F(ReusedStorageTest, ActivationWalksNestedTreesAndSkipsChildrenMovedAwayMeanwhile) {
    GameObject& parent = scene->CreateObject("parent");
    parent.SetActive(false);
    GameObject& first = scene->CreateObject("first", &parent);
    GameObject& second = scene->CreateObject("second", &parent);
    GameObject& third = scene->CreateObject("third", &parent);
    GameObject& shelf = scene->CreateObject("shelf");
    shelf.SetActive(false);
    GameObject& other = scene->CreateObject("other");
    other.SetActive(false);
    std::vector<Seen*> otherKids(5);
    for (Seen*& kid : otherKids)
        kid = &scene->CreateObject("kid", &other).AddComponent<Seen>();
    auto& meddler = first.AddComponent<Meddler>();
    meddler.other = &other;
    meddler.sibling = &second;
    meddler.elsewhere = &shelf;
    auto& secondSeen = second.AddComponent<Seen>();
    auto& thirdSeen = third.AddComponent<Seen>();

    parent.SetActive(true);
    for (const Seen* kid : otherKids)
        EXPECT_EQ(kid->enables, 1);
    EXPECT_EQ(secondSeen.enables, 0) << "moved under an inactive object before its turn";
    EXPECT_FALSE(second.activeInHierarchy());
    EXPECT_EQ(thirdSeen.enables, 1) << "the walk goes on past the moved child";
    EXPECT_TRUE(third.activeInHierarchy());
}

}  // namespace
}  // namespace reusedstorage
