// The scratch surface on a 64 x 32 image (16 pixels a unit: 4 x 2 units at scale 1) under a camera at
// the origin (72 screen pixels a unit), with mouse drags fed as SDL events.

#include "support/SceneFixture.h"
#include "support/SdlEvents.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/ScratchDrawable.h"

#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <vector>

namespace {

using Zanth::ScratchDrawable;

// Opaque red in ARGB order. Painted and PaintedAt treat any other value as painted, so a pen of
// exactly this colour would go uncounted.
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr glm::ivec2 kSize{64, 32};

// Builds a fresh all-red sprite on each call. At 16 pixels a unit it measures 64 / 16 = 4 by 32 /
// 16 = 2 units, the size of the collider in Card.
std::shared_ptr<engine::Sprite> RedImage(glm::vec2 pivot = {0.5f, 0.5f}) {
    engine::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, kSize.x, kSize.y, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(s.get(), nullptr, kRed);
    return engine::Sprite::FromSurface(std::move(s), "card", 16.0f, pivot);
}

class ScratchDrawableTest : public testsupport::SceneFixture {
  protected:
    // The base fixture comes first, because the physics world is built on its scene and loop. The
    // layer names must be loaded before Card looks up "Drawable". An orthographic size of 5 shows
    // 10 units of height, and 720 / 10 gives the 72 screen pixels a unit that Mouse relies on.
    void SetUp() override {
        SceneFixture::SetUp();
        ASSERT_TRUE(engine::PhysicsLayers::LoadJson(R"({"layers": ["Default", "Drawable"]})", "test"));
        world = std::make_unique<engine::PhysicsWorld2D>(*scene, loop.get());
        scene->CreateObject("Main Camera").AddComponent<engine::Camera2D>().SetOrthographicSize(5.0f);
        input.SetWindowSize(1280, 720);
        image = RedImage();
    }
    // The scene is released first, so its bodies and colliders go while the physics world still
    // exists.
    void TearDown() override {
        scene.reset();
        world.reset();
        SceneFixture::TearDown();
    }
    // Makes a ready surface, on the shared image unless a sprite is given. The sprite has to be
    // set before ScratchDrawable is added, since by the time this returns the renderer already
    // shows a private copy. The object's layer must be in Drawing_Layers. A Pen_Width of 2 reaches
    // two pixels to each side of the centre, a 5 x 5 square.
    ScratchDrawable& Card(const std::shared_ptr<engine::Sprite>& sprite = nullptr) {
        engine::GameObject& o = scene->CreateObject("card");
        o.SetLayer(engine::LayerMask::NameToLayer("Drawable"));
        auto& r = o.AddComponent<engine::SpriteRenderer>();
        r.sprite = sprite ? sprite : image;
        o.AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Static);
        o.AddComponent<engine::BoxCollider2D>(glm::vec2(4.0f, 2.0f)).SetIsTrigger(true);
        auto& s = o.AddComponent<ScratchDrawable>();
        s.Pen_Width = 2;
        s.Drawing_Layers = engine::LayerMask::GetMask("Drawable");
        return s;
    }
    static int Painted(const ScratchDrawable& s) {
        int n = 0;
        for (int y = 0; y < kSize.y; ++y)
            for (int x = 0; x < kSize.x; ++x)
                n += s.PixelAt(x, y) != kRed ? 1 : 0;
        return n;
    }
    static bool PaintedAt(const ScratchDrawable& s, glm::ivec2 p) { return s.PixelAt(p.x, p.y) != kRed; }
    /// One frame of the mouse at a world point: pressed, moved while pressed, or released.
    void Mouse(glm::vec2 at, Uint32 type) {
        // The camera looks at the origin, which is the window's centre (640, 360). Screen y grows
        // downwards, hence the minus: world (1, 0.5) becomes (712, 324).
        const int x = static_cast<int>(640.0f + at.x * 72.0f);
        const int y = static_cast<int>(360.0f - at.y * 72.0f);
        // The event is fed between BeginFrame and Step, so the one frame that Step runs is the
        // frame that sees it.
        input.BeginFrame();
        input.HandleEvent(type == SDL_MOUSEMOTION
                              ? testsupport::MouseMotion(x, y)
                              : testsupport::MouseButton(type == SDL_MOUSEBUTTONDOWN, x, y));
        Step(1);
    }
    /// A drag through the points, one a frame, then the release.
    void Drag(const std::vector<glm::vec2>& points) {
        // The list must hold at least one point. A single point gives a press and a release at the
        // same place.
        Mouse(points.front(), SDL_MOUSEBUTTONDOWN);
        for (std::size_t i = 1; i < points.size(); ++i)
            Mouse(points[i], SDL_MOUSEMOTION);
        Mouse(points.back(), SDL_MOUSEBUTTONUP);
    }

    engine::Input input;
    std::unique_ptr<engine::PhysicsWorld2D> world;
    std::shared_ptr<engine::Sprite> image;
};

TEST_F(ScratchDrawableTest, WorldPointsMapToPixelsByEachAxisOwnScaleSizeAndPivot) {
    struct Case {
        const char* name;
        glm::vec3 scale;
        glm::vec2 pivot;
        std::optional<glm::vec2> size;
        float turn;  // degrees about the view axis
        glm::vec2 world;
        glm::ivec2 pixel;
    };
    // Each pixel is the pivot's pixel plus the local offset times the pixels per local unit. Under
    // scale 2 x 3, world y 1.5 is 0.5 locally, so 16 + 0.5 * 16 = 24. Drawn 8 units wide, 64
    // pixels make 8 a unit, so 32 + 2 * 8 = 48. After a quarter turn, world (0, 1) lies on the
    // local x axis at 1, so 32 + 16 = 48.
    const Case cases[] = {
        {"centre", {1, 1, 1}, {0.5f, 0.5f}, {}, 0, {0, 0}, {32, 16}},
        {"bottom-left corner", {1, 1, 1}, {0.5f, 0.5f}, {}, 0, {-2, -1}, {0, 0}},
        {"a quarter in", {1, 1, 1}, {0.5f, 0.5f}, {}, 0, {1, 0.5f}, {48, 24}},
        {"scale 2 across", {2, 1, 1}, {0.5f, 0.5f}, {}, 0, {2, 0}, {48, 16}},
        {"scale 2 x 3", {2, 3, 1}, {0.5f, 0.5f}, {}, 0, {0, 1.5f}, {32, 24}},
        {"pivot bottom-left", {1, 1, 1}, {0, 0}, {}, 0, {1, 0.5f}, {16, 8}},
        {"pivot right middle", {1, 1, 1}, {1, 0.5f}, {}, 0, {-1, 0}, {48, 16}},
        {"drawn 8 x 2", {1, 1, 1}, {0.5f, 0.5f}, glm::vec2(8, 2), 0, {2, 0}, {48, 16}},
        {"turned a quarter", {1, 1, 1}, {0.5f, 0.5f}, {}, 90, {0, 1}, {48, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDrawable& s = Card(RedImage(c.pivot));
        s.transform().SetLocalScale(c.scale);
        s.transform().SetLocalEulerAngles({0, 0, c.turn});
        s.gameObject().GetComponent<engine::SpriteRenderer>()->size = c.size;
        EXPECT_EQ(s.WorldToPixel(c.world), c.pixel);
        // A frame is stepped after the destroy, so the next case starts without this card.
        scene->Destroy(s.gameObject());
        Step(1);
    }
}

TEST_F(ScratchDrawableTest, ADragThatStartsOffTheSurfacePaintsNothingUntilPressedAgain) {
    ScratchDrawable& s = Card();
    // The image spans x from -2 to 2, so this press lands one unit to its left. The two moves that
    // follow are over the image with the button still held.
    Mouse({-3.0f, 0.0f}, SDL_MOUSEBUTTONDOWN);
    Mouse({0.0f, 0.0f}, SDL_MOUSEMOTION);
    Mouse({1.0f, 0.0f}, SDL_MOUSEMOTION);
    EXPECT_EQ(Painted(s), 0);
    Mouse({1.0f, 0.0f}, SDL_MOUSEBUTTONUP);
    Drag({{0.0f, 0.0f}, {0.5f, 0.0f}});
    EXPECT_TRUE(PaintedAt(s, {32, 16}));
    EXPECT_TRUE(PaintedAt(s, {40, 16}));
    // The second stroke runs from pixel 32 to 40 and the pen reaches 42, so 48 stays red.
    EXPECT_FALSE(PaintedAt(s, {48, 16}));
}

TEST_F(ScratchDrawableTest, ADragThatLeavesAndComesBackStartsAgainWhereItReenters) {
    ScratchDrawable& s = Card();
    // The two middle points are at y 1.5, above the top edge at 1. The stroke starts at pixel (8,
    // 16), comes back at (56, 16) and goes down to (56, 8), passing row 10. A straight join across
    // the gap would have covered (32, 16).
    Drag({{-1.5f, 0.0f}, {-1.5f, 1.5f}, {1.5f, 1.5f}, {1.5f, 0.0f}, {1.5f, -0.5f}});
    EXPECT_TRUE(PaintedAt(s, {8, 16}));    // where it began
    EXPECT_TRUE(PaintedAt(s, {56, 16}));   // where it came back
    EXPECT_TRUE(PaintedAt(s, {56, 10}));   // and the line after that
    EXPECT_FALSE(PaintedAt(s, {32, 16}));  // no line across the gap
    EXPECT_FALSE(PaintedAt(s, {32, 28}));
}

TEST_F(ScratchDrawableTest, LinesHaveNoGapsAndThePenIsClippedToTheImage) {
    ScratchDrawable& s = Card();
    s.PaintAt({-1.5f, 0.0f});
    s.PaintAt({1.5f, 0.0f});
    for (int x = 8; x <= 56; ++x)
        EXPECT_TRUE(PaintedAt(s, {x, 16})) << x;
    // The pen's centre visits columns 8 to 56. With two more at each end that is 53 columns of 5
    // rows, 265 pixels, and overlapping dabs count once.
    EXPECT_EQ(Painted(s), (56 - 8 + 5) * 5);

    ScratchDrawable& edge = Card(RedImage());
    // Centred on pixel (0, 0), the pen covers -2 to 2 on both axes, and only 0 to 2 is inside: 3 x
    // 3.
    edge.PaintAt({-2.0f, -1.0f});  // the bottom-left pixel: a quarter of the pen is on the image
    EXPECT_EQ(Painted(edge), 3 * 3);
    // BreakLine forgets the previous point, so the next PaintAt starts a new stroke. Without it,
    // the far points below would be joined to the corner by a line across the image.
    edge.BreakLine();
    edge.PaintAt({-2.0f, -1.0f});  // the same point again
    edge.PaintAt({-2.0f, -1.0f});
    edge.BreakLine();
    edge.PaintAt({-2.5f, 0.0f});  // 8 pixels left of the image
    edge.BreakLine();
    // At 16 pixels a unit this is far beyond the range of an int, and it must still paint nothing.
    edge.PaintAt({1e9f, -1e9f});
    EXPECT_EQ(Painted(edge), 3 * 3);
    EXPECT_EQ(edge.PixelAt(0, 0), 0x00FFFFFFu);  // the pen: white with alpha 0
}

TEST_F(ScratchDrawableTest, PaintingTouchesAPrivateCopyAndDestroyingPutsTheImageBack) {
    engine::GameObject& other = scene->CreateObject("same image");
    other.AddComponent<engine::SpriteRenderer>().sprite = image;
    ScratchDrawable& s = Card();
    engine::SpriteRenderer& r = *s.gameObject().GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(r.sprite, image);
    const std::uint64_t version = s.surface()->version();
    Drag({{-1.9f, -0.9f}, {1.9f, 0.9f}});
    EXPECT_GT(Painted(s), 100);
    EXPECT_GT(s.surface()->version(), version);
    auto* original = static_cast<const std::uint32_t*>(image->surface()->pixels);
    for (int i = 0; i < kSize.x * kSize.y; ++i)
        ASSERT_EQ(original[i], kRed) << i;  // the shared image is untouched

    // Holding a reference keeps the copy's pixels readable after the component is gone.
    const std::shared_ptr<engine::Sprite> copy = s.surface();
    // Only the component is destroyed. The object and its renderer stay, so r is still valid when
    // its sprite is compared below.
    scene->Destroy(s);
    Step(1);
    EXPECT_EQ(r.sprite, image);
    auto* restored = static_cast<const std::uint8_t*>(copy->surface()->pixels);
    for (int y = 0; y < kSize.y; ++y) {
        // The pitch is in bytes, so each row is located through a byte pointer before its pixels
        // are read as 32-bit values.
        const auto* row = reinterpret_cast<const std::uint32_t*>(restored + y * copy->surface()->pitch);
        for (int x = 0; x < kSize.x; ++x)
            ASSERT_EQ(row[x], kRed) << x << "," << y;
    }
}

}  // namespace
