/*
 * Records component callbacks and compares their exact order as scenes are built, stepped,
 * deactivated and torn down. Recorder components append to one global list; tests clear it between
 * phases and advance frames with Step, whose second argument is the frame time in seconds.
 * Creation and activation act at once, whereas Start, the updates and destruction wait for a
 * frame. Further tests cover weak references, path lookup, parenting and which scene counts as
 * current.
 */
#include "support/SceneFixture.h"

#include "engine/core/GameObject.h"

#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::GameObject;

// Global, so it outlives the scene and the components and still holds the calls made during their
// destruction.
std::vector<std::string> gCalls;

// Writes one entry per callback in the form id.Callback, so a single list shows how the calls of
// several components interleave.
class Recorder : public Component {
  public:
    explicit Recorder(std::string id) : id_(std::move(id)) {}
    void Awake() override { gCalls.push_back(id_ + ".Awake"); }
    void OnEnable() override { gCalls.push_back(id_ + ".OnEnable"); }
    void Start() override { gCalls.push_back(id_ + ".Start"); }
    void FixedUpdate() override { gCalls.push_back(id_ + ".FixedUpdate"); }
    void Update() override { gCalls.push_back(id_ + ".Update"); }
    void LateUpdate() override { gCalls.push_back(id_ + ".LateUpdate"); }
    void OnDisable() override { gCalls.push_back(id_ + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(id_ + ".OnDestroy"); }

  private:
    std::string id_;
};

class LifecycleTest : public testsupport::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Drops entries left by an earlier test, since the list is shared by the whole program.
        gCalls.clear();
    }
};

TEST_F(LifecycleTest, OrderOfCallbacksForASmallTree) {
    GameObject& root = scene->CreateObject("root");
    GameObject& child = scene->CreateObject("child", &root);
    root.AddComponent<Recorder>("root");
    child.AddComponent<Recorder>("child");
    // No frame has run yet: Awake and OnEnable happen inside AddComponent, and Start is still to
    // come.
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));

    gCalls.clear();
    Step(1, 0.02);  // exactly one fixed step
    // Each phase passes through the whole tree, parent before child, before the next phase begins.
    // Start comes ahead of the first FixedUpdate.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"root.Start", "child.Start", "root.FixedUpdate",
                                                "child.FixedUpdate", "root.Update", "child.Update",
                                                "root.LateUpdate", "child.LateUpdate"}));

    gCalls.clear();
    scene->Destroy(root);
    EXPECT_TRUE(gCalls.empty()) << "destroy waits for the end of the frame";
    Step(1, 0.001);  // no fixed step this frame
    // The doomed tree still gets its updates in this frame. Then every OnDisable runs before the
    // first OnDestroy, so no object is destroyed while another in the tree is still enabled.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"root.Update", "child.Update", "root.LateUpdate",
                                                "child.LateUpdate", "root.OnDisable", "child.OnDisable",
                                                "root.OnDestroy", "child.OnDestroy"}));
    EXPECT_EQ(scene->Find("root"), nullptr);
}

TEST_F(LifecycleTest, SetActiveDrivesTheHierarchy) {
    GameObject& root = scene->CreateObject("root");
    GameObject& child = scene->CreateObject("child", &root);
    // Deactivated before the component is added, otherwise Awake would run right away.
    child.SetActive(false);
    child.AddComponent<Recorder>("child");
    EXPECT_TRUE(gCalls.empty()) << "no Awake on an inactive object";

    child.SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));

    gCalls.clear();
    root.SetActive(false);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"child.OnDisable"}));
    // The child's own flag stays set; only the state inherited from the parent changed. That is
    // why reactivating the root is enough to enable the child again.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    Step(3);
    EXPECT_EQ(gCalls.size(), 1u) << "nothing updates under an inactive parent";

    gCalls.clear();
    root.SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"child.OnEnable"})) << "Awake runs only once";
    Step(1, 0.001);
    // The list wasn't cleared, so OnEnable still leads it. Start appears only now because no frame
    // had run while the child was active.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"child.OnEnable", "child.Start", "child.Update",
                                                "child.LateUpdate"}));
}

TEST_F(LifecycleTest, DisablingAComponentSkipsItsUpdatesOnly) {
    GameObject& o = scene->CreateObject("o");
    auto& a = o.AddComponent<Recorder>("a");
    o.AddComponent<Recorder>("b");
    gCalls.clear();
    a.SetEnabled(false);
    Step(1, 0.001);
    // Component a was disabled before its first frame, so even its Start is missing, while b on
    // the same object runs normally.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.OnDisable", "b.Start", "b.Update", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, WeakRefsEmptyOnceTheTargetIsGone) {
    GameObject& o = scene->CreateObject("o");
    auto& c = o.AddComponent<Recorder>("c");
    engine::WeakRef<GameObject> objectRef = &o;
    engine::WeakRef<Recorder> componentRef = &c;
    scene->Destroy(o);
    EXPECT_TRUE(objectRef) << "still there until the end of the frame";
    Step();
    EXPECT_FALSE(objectRef);
    // Destroying the object takes its components along, so a reference to one of them empties too.
    EXPECT_FALSE(componentRef);
    // A new object reusing the freed slot must not revive the old handle.
    GameObject& other = scene->CreateObject("other");
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_NE(engine::WeakRef<GameObject>(&other).Get(), nullptr);
}

TEST_F(LifecycleTest, FindAndParenting) {
    GameObject& a = scene->CreateObject("a");
    GameObject& b = scene->CreateObject("b", &a);
    GameObject& c = scene->CreateObject("c", &b);
    EXPECT_EQ(scene->Find("a/b/c"), &c);
    EXPECT_EQ(a.Find("b/c"), &c);
    EXPECT_EQ(a.Find("b/x"), nullptr);

    a.transform().SetLocalPosition({10, 0, 0});
    b.transform().SetLocalPosition({1, 2, 0});
    // Positions add up along the chain: 10 from a, 1 from b and 0 from c.
    EXPECT_FLOAT_EQ(c.transform().position().x, 11.0f);
    c.SetParent(nullptr, true);
    // With true the world position is kept, and without a parent local and world are the same:
    // (11, 2). With false, below, the local 11 is kept and a's 10 is added, giving 21.
    EXPECT_FLOAT_EQ(c.transform().localPosition().x, 11.0f);
    EXPECT_FLOAT_EQ(c.transform().localPosition().y, 2.0f);
    c.SetParent(&a, false);
    EXPECT_FLOAT_EQ(c.transform().position().x, 21.0f);

    a.SetActive(false);
    GameObject& d = scene->CreateObject("d");
    d.AddComponent<Recorder>("d");
    gCalls.clear();
    d.SetParent(&a);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"d.OnDisable"}))
        << "moving under an inactive parent deactivates";
    // Accepting this would close a loop in which a and c are each other's ancestor.
    a.SetParent(&c);  // c is a's descendant: refused
    EXPECT_EQ(a.parent(), nullptr);
}

}  // namespace

namespace {

// Uses no fixture, because a scene kept alive by one would get in the way of the check that none
// is current.
TEST(SceneCurrentTest, TheNewestLiveSceneIsCurrentWhateverOrderScenesEndIn) {
    auto first = std::make_unique<engine::Scene>();
    auto second = std::make_unique<engine::Scene>();
    EXPECT_EQ(engine::Scene::Current(), second.get());
    first.reset();  // an older scene ends first
    EXPECT_EQ(engine::Scene::Current(), second.get());
    second.reset();
    // Going back to a remembered predecessor would be wrong here, as the first scene ended before
    // the second.
    EXPECT_EQ(engine::Scene::Current(), nullptr) << "no ended scene is ever current again";
    auto third = std::make_unique<engine::Scene>();
    EXPECT_EQ(engine::Scene::Current(), third.get());
}

}  // namespace
