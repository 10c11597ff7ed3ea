// A transform told the value it already has changes nothing and tells nobody; any other value (a
// non-finite one included, so the physics layer can refuse it loudly) is a change, seen by the hook
// and by the children's world values.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

TEST(TransformChangeTest, OnlyADifferentValueIsAChange) {
    engine::Scene scene;
    engine::GameObject& parent = scene.CreateObject("parent");
    engine::GameObject& child = scene.CreateObject("child", &parent);
    child.transform().SetLocalPosition({1, 0, 0});
    parent.transform().SetLocalPosition({2, 3, 0});
    parent.transform().SetLocalEulerAngles({0, 0, 30});
    parent.transform().SetLocalScale({2, 2, 1});
    int calls = 0;
    parent.transform().SetOnChanged([&calls] { ++calls; });
    const float nan = std::numeric_limits<float>::quiet_NaN();

    struct Case {
        const char* what;
        std::function<void(engine::Transform&)> set;
        bool change;
    };
    const Case cases[] = {
        {"same local position",
         [](engine::Transform& t) {
             t.SetLocalPosition({2, 3, 0});
         },
         false},
        {"same world position", [](engine::Transform& t) { t.SetPosition(t.position()); }, false},
        {"same euler angles",
         [](engine::Transform& t) {
             t.SetLocalEulerAngles({0, 0, 30});
         },
         false},
        {"same scale",
         [](engine::Transform& t) {
             t.SetLocalScale({2, 2, 1});
         },
         false},
        {"new position",
         [](engine::Transform& t) {
             t.SetLocalPosition({4, 3, 0});
         },
         true},
        {"new rotation",
         [](engine::Transform& t) {
             t.SetLocalEulerAngles({0, 0, 60});
         },
         true},
        {"new scale",
         [](engine::Transform& t) {
             t.SetLocalScale({1, 1, 1});
         },
         true},
        {"non-finite position",
         [nan](engine::Transform& t) {
             t.SetLocalPosition({nan, 0, 0});
         },
         true},
        {"non-finite again (NaN is never equal)",
         [nan](engine::Transform& t) {
             t.SetLocalPosition({nan, 0, 0});
         },
         true},
    };
    for (const Case& c : cases) {
        const int before = calls;
        const glm::mat4 expected = [&] {
            engine::Scene probe;  // the child's world matrix composed afresh after the same set
            engine::GameObject& p = probe.CreateObject("p");
            p.transform().SetLocalPosition(parent.transform().localPosition());
            p.transform().SetLocalRotation(parent.transform().localRotation());
            p.transform().SetLocalScale(parent.transform().localScale());
            c.set(p.transform());
            engine::GameObject& k = probe.CreateObject("k", &p);
            k.transform().SetLocalPosition({1, 0, 0});
            return k.transform().localToWorldMatrix();
        }();
        (void)child.transform().position();  // world values kept before the set
        c.set(parent.transform());
        EXPECT_EQ(calls - before, c.change ? 1 : 0) << c.what;
        const glm::mat4 now = child.transform().localToWorldMatrix();
        if (std::isfinite(now[3][0])) {
            for (int col = 0; col < 4; ++col)
                for (int row = 0; row < 4; ++row)
                    EXPECT_NEAR(now[col][row], expected[col][row], 1e-5f) << c.what;
        }
    }
}

}  // namespace

namespace {

// A move reaches the hooks below the moved node in the children's order, and follows a hooked node
// from parent to parent.
TEST(TransformChangeTest, HooksBelowAMovedNodeRunInChildOrderAndFollowAReparentedNode) {
    engine::Scene scene;
    engine::GameObject& a = scene.CreateObject("a");
    engine::GameObject& b = scene.CreateObject("b");
    engine::GameObject& first = scene.CreateObject("first", &a);
    scene.CreateObject("plain", &a);
    engine::GameObject& deep = scene.CreateObject("deep", &scene.CreateObject("middle", &a));
    engine::GameObject& last = scene.CreateObject("last", &a);
    std::string order;
    last.transform().SetOnChanged([&order] { order += "L"; });  // hooked out of the children's order
    deep.transform().SetOnChanged([&order] { order += "D"; });
    first.transform().SetOnChanged([&order] { order += "F"; });

    a.transform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(order, "FDL");

    order.clear();
    deep.parent()->SetParent(&b, false);  // the reparent itself tells the moved node's hooks
    EXPECT_EQ(order, "D");
    order.clear();
    a.transform().SetLocalPosition({2, 0, 0});
    EXPECT_EQ(order, "FL") << "gone with its new parent";
    order.clear();
    b.transform().SetLocalPosition({0, 5, 0});
    EXPECT_EQ(order, "D");
    EXPECT_EQ(deep.transform().position(), glm::vec3(0, 5, 0));
}

}  // namespace
