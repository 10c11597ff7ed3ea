// The notification dot mirrors its manager while enabled: at once when enabled, then on each event,
// and not at all while disabled.

#include "ProgressionFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "progression/RedPointCtrl.h"

namespace progressiontest {
namespace {

class RedPointCtrlTest : public ProgressionFixture {};

TEST_F(RedPointCtrlTest, ADotFollowsItsOwnManagerOnlyWhileEnabled) {
    struct Case {
        RedPointType type;
        std::function<void(bool)> set;    // the manager's state and its event
        std::function<void(bool)> other;  // the other manager's
    };
    const auto task = [](bool on) {
        TaskManager::Instance().isRedNeedSet = on;
        TaskManager::Instance().ActOnTaskRedStateChange.Raise(on);
    };
    const auto sign = [](bool on) {
        Daily7SignManager::Instance().isRedNeedSet = on;
        Daily7SignManager::Instance().ActOnSignRedStateChange.Raise(on);
    };
    const Case cases[] = {{RedPointType::Task, task, sign}, {RedPointType::CheckIn, sign, task}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ResetManagers();
        engine::Scene scene;
        c.set(true);  // already on before the dot exists
        engine::GameObject& holder = scene.CreateObject("redPoint");
        scene.CreateObject("picture", &holder).SetActive(false);
        auto& dot = holder.AddComponent<RedPointCtrl>(c.type);
        EXPECT_TRUE(dot.PictureShown());
        c.other(false);
        EXPECT_TRUE(dot.PictureShown());
        c.set(false);
        EXPECT_FALSE(dot.PictureShown());
        holder.SetActive(false);
        c.set(true);
        EXPECT_FALSE(dot.PictureShown());
        c.set(false);
        holder.SetActive(true);  // shows the state of now
        EXPECT_FALSE(dot.PictureShown());
        c.set(true);
        EXPECT_TRUE(dot.PictureShown());
    }
}

TEST_F(RedPointCtrlTest, ADotOfNoKindOrWithoutAPictureDoesNothing) {
    engine::Scene scene;
    TaskManager::Instance().isRedNeedSet = true;
    engine::GameObject& bare = scene.CreateObject("bare");
    auto& none = bare.AddComponent<RedPointCtrl>(RedPointType::Task);  // no picture: nothing to show
    TaskManager::Instance().ActOnTaskRedStateChange.Raise(false);
    EXPECT_FALSE(none.PictureShown());
    engine::GameObject& holder = scene.CreateObject("none");
    scene.CreateObject("picture", &holder).SetActive(false);
    auto& dot = holder.AddComponent<RedPointCtrl>();
    TaskManager::Instance().ActOnTaskRedStateChange.Raise(true);
    EXPECT_FALSE(dot.PictureShown());
}

}  // namespace
}  // namespace progressiontest
