// The demo scene's scratch card as shipped: a mouse drag across it rubs the grey layer off its own
// copy of the shipped art, and the prize beneath stays as it is.

#include "app/SessionFixture.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/ScratchDrawable.h"

namespace {

class DemoScratchCardTest : public testsupport::SessionFixture {
  protected:
    void SetUp() override {
        SessionFixture::SetUp();
        session.reset();
        options.start.reset();
        options.demo = true;
        session = std::make_unique<app::Session>(options, nullptr, glm::ivec2(1280, 720));
        Frames(2);
    }
    /// The window point over a world point.
    glm::ivec2 Window(glm::vec3 world) {
        engine::Camera2D* camera = engine::Camera2D::FirstOf(session->scene());
        const glm::vec2 screen = camera->WorldToScreen(world);
        const glm::vec2 window(session->input().pointer().WindowSize());
        return glm::ivec2(screen * window / camera->viewportSize());
    }
};

TEST_F(DemoScratchCardTest, AMouseDragRubsTheGreyLayerOffTheCard) {
    engine::GameObject* cover = session->scene().Find("ScratchCover");
    ASSERT_NE(cover, nullptr);
    auto* scratch = cover->GetComponent<Zanth::ScratchDrawable>();
    ASSERT_NE(scratch, nullptr);
    ASSERT_NE(scratch->surface(), nullptr);  // the shipped art was drawn into a paintable copy
    const glm::ivec2 size = glm::ivec2(scratch->surface()->pixelSize());
    const glm::ivec2 middle = size / 2;
    ASSERT_GT(scratch->PixelAt(middle.x, middle.y) >> 24, 200u);  // opaque grey before
    EXPECT_NE(cover->GetComponent<engine::SpriteRenderer>()->sprite,
              engine::SpriteAssets::Get("UI/Rewards/scratch_cover"));

    const glm::vec3 at = cover->transform().position();
    const glm::ivec2 from = Window(at - glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::ivec2 to = Window(at + glm::vec3(1.0f, 0.0f, 0.0f));
    session->HandleEvent(testsupport::MouseButton(true, from.x, from.y));
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        const glm::ivec2 p = from + (to - from) * i / 10;
        session->HandleEvent(testsupport::MouseMotion(p.x, p.y));
        Frames(1);
    }
    session->HandleEvent(testsupport::MouseButton(false, to.x, to.y));
    Frames(1);
    EXPECT_EQ(scratch->PixelAt(middle.x, middle.y) >> 24, 0u);       // rubbed off
    EXPECT_GT(scratch->PixelAt(middle.x, size.y - 10) >> 24, 200u);  // the top edge is untouched
}

}  // namespace
