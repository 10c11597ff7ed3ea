// The scene keeps one list per update phase, of the components whose class overrides that hook, and a
// list of those waiting for Start. These tests pin what callers rely on whatever the lists hold.

#include "support/SceneFixture.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::GameObject;

std::vector<std::string> gPhaseCalls;

// Hooks declared in every way a class may declare them.
class PublicHooks : public Component {
  public:
    void FixedUpdate() override { gPhaseCalls.emplace_back("fixed:public"); }
    void Update() override { gPhaseCalls.emplace_back("update:public"); }
    void LateUpdate() override { gPhaseCalls.emplace_back("late:public"); }
};
class PrivateHooks : public Component {
  private:
    void Update() override { gPhaseCalls.emplace_back("update:private"); }
};
class ProtectedHooks : public Component {
  protected:
    void LateUpdate() override { gPhaseCalls.emplace_back("late:protected"); }
};
class Base : public Component {
  public:
    void FixedUpdate() override { gPhaseCalls.emplace_back("fixed:base"); }
};
class Derived : public Base {};  // inherits its parent's override
class NoHooks : public Component {};

class Starter : public Component {
  public:
    explicit Starter(std::string name) : name_(std::move(name)) {}
    void Start() override { gPhaseCalls.emplace_back("start:" + name_); }
    void Update() override { gPhaseCalls.emplace_back("update:" + name_); }

  private:
    std::string name_;
};

class PhaseListTest : public testsupport::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        gPhaseCalls.clear();
    }
    int Calls(const std::string& entry) const {
        int n = 0;
        for (const auto& c : gPhaseCalls)
            n += c == entry ? 1 : 0;
        return n;
    }
};

TEST_F(PhaseListTest, EveryWayOfOverridingAHookIsCalledAndNoOtherHookIs) {
    GameObject& o = scene->CreateObject("o");
    o.AddComponent<PublicHooks>();
    o.AddComponent<PrivateHooks>();
    o.AddComponent<ProtectedHooks>();
    o.AddComponent<Derived>();
    o.AddComponent<NoHooks>();
    Step(1, 0.02);  // one fixed step
    const struct {
        const char* entry;
        int count;
    } expected[] = {{"fixed:public", 1},   {"update:public", 1},  {"late:public", 1},
                    {"update:private", 1}, {"late:protected", 1}, {"fixed:base", 1}};
    for (const auto& e : expected)
        EXPECT_EQ(Calls(e.entry), e.count) << e.entry;
    EXPECT_EQ(gPhaseCalls.size(), 6u);
}

TEST_F(PhaseListTest, StartsRunInCreationOrderEvenWhenAnEarlierObjectWakesLater) {
    GameObject& early = scene->CreateObject("early");
    early.SetActive(false);
    early.AddComponent<Starter>("early");
    scene->CreateObject("late").AddComponent<Starter>("late");
    Step(1);
    EXPECT_EQ(gPhaseCalls, (std::vector<std::string>{"start:late", "update:late"}));

    gPhaseCalls.clear();
    GameObject& third = scene->CreateObject("third");
    third.AddComponent<Starter>("third");
    early.SetActive(true);  // created first, so it starts first
    Step(1);
    EXPECT_EQ(gPhaseCalls, (std::vector<std::string>{"start:early", "start:third", "update:early",
                                                     "update:late", "update:third"}));
}

TEST_F(PhaseListTest, DisabledDestroyedAndReEnabledComponentsLeaveAndRejoinTheirPhase) {
    GameObject& o = scene->CreateObject("o");
    auto& a = o.AddComponent<Starter>("a");
    auto& b = o.AddComponent<Starter>("b");
    a.SetEnabled(false);  // never started while disabled
    Step(1);
    EXPECT_EQ(gPhaseCalls, (std::vector<std::string>{"start:b", "update:b"}));

    gPhaseCalls.clear();
    scene->Destroy(b);
    a.SetEnabled(true);
    Step(1);  // b goes at the end of the frame, so it still updates in this one
    EXPECT_EQ(gPhaseCalls, (std::vector<std::string>{"start:a", "update:a", "update:b"}));

    gPhaseCalls.clear();
    Step(2);
    EXPECT_EQ(gPhaseCalls, (std::vector<std::string>{"update:a", "update:a"}));
}

}  // namespace
