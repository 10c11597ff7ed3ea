/*
 * Fills a scene with one sample of many engine features: sprites, tweens, particles, physics
 * bodies, a scratch card and a panel of UI controls. DemoScene::Build stores a Demo record in a
 * component of the scene and passes it through the Build functions, which leave pointers to the
 * camera, the darkness overlay and the status line in it. Button, slider and input handlers reach
 * those objects later through the same record. The world is therefore built before the panel,
 * whose handlers use the camera and the overlay without a null check.
 */
#include "app/DemoScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera2D.h"
#include "engine/render/DarknessOverlay.h"
#include "engine/render/ParticleSystem2D.h"
#include "engine/render/SpriteAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "shell/ScratchDrawable.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <string>

namespace app {
namespace {

using namespace engine;

constexpr float kPi = 3.14159265f;
constexpr glm::vec3 kCameraAt{2.0f, 0.0f, 0.0f};
constexpr glm::vec3 kHeroHome{1.2f, -0.6f, 0.0f};

// State shared by the builders and by the handlers they register. The pointers refer to components
// owned by the scene's objects and are null until their builder has run.
struct Demo {
    Scene& scene;
    std::shared_ptr<Sprite> white;
    Camera2D* camera = nullptr;
    DarknessOverlay* darkness = nullptr;
    Text* status = nullptr;
    int clicks = 0;
};

// A plain white square, so that a renderer's colour alone decides how a bar, wall or crate looks.
// Null when SDL cannot create the surface.
std::shared_ptr<Sprite> WhiteSprite() {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s)
        return nullptr;
    SDL_FillRect(s.get(), nullptr, 0xFFFFFFFFu);
    return Sprite::FromSurface(std::move(s), "white", 4.0f);
}

// An empty image name selects the shared white sprite. The position is local, so with a parent it
// counts from the parent's origin.
SpriteRenderer& AddSprite(Demo& d, const std::string& name, const std::string& image, glm::vec3 at,
                          glm::vec2 size, int order, GameObject* parent = nullptr) {
    GameObject& o = d.scene.CreateObject(name, parent);
    o.transform().SetLocalPosition(at);
    auto& r = o.AddComponent<SpriteRenderer>();
    r.sprite = image.empty() ? d.white : SpriteAssets::Get(image);
    r.size = size;
    r.sortingOrder = order;
    return r;
}

void BuildCamera(Demo& d) {
    GameObject& cam = d.scene.CreateObject("Main Camera");
    cam.transform().SetPosition(kCameraAt);
    d.camera = &cam.AddComponent<Camera2D>();
    // The zoom slider and its label start from the same 5.0; change all three together.
    d.camera->SetOrthographicSize(5.0f);
    d.camera->backgroundColor = {0.06f, 0.08f, 0.11f, 1};
}

void BuildHero(Demo& d) {
    SpriteRenderer& hero = AddSprite(d, "Hero", "Demo/hero", kHeroHome, {1.6f, 1.6f}, 10);
    GameObject& h = hero.gameObject();
    // Walks right and back; the yaw half turn mirrors the sprite when it heads left.
    auto lastX = std::make_shared<float>(kHeroHome.x);
    d.scene.tweens()
        .Value(&h, kHeroHome.x, kHeroHome.x + 2.4f, 2.2f)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, true)
        .OnUpdate([&h, lastX](float x) {
            // Only x comes from the tween; y and z are read back, so the walk leaves them alone.
            const glm::vec3 p = h.transform().localPosition();
            h.transform().SetLocalPosition({x, p.y, p.z});
            // The heading comes from comparing two successive x values. Equal values, as on a
            // first call at the start position, keep the present facing.
            if (x != *lastX)
                h.transform().SetLocalEulerAngles({0.0f, x < *lastX ? 180.0f : 0.0f, 0.0f});
            *lastX = x;
        });

    // The plate is not a child of the hero, because the hero's half turn would mirror its text as
    // well.
    GameObject& plate = d.scene.CreateObject("NamePlate");
    auto& label = plate.AddComponent<TextMesh>();
    label.text = "Hero · 영웅";
    label.fontSize = 0.32f;
    label.sortingOrder = 20;
    SpriteRenderer& back = AddSprite(d, "XpBack", "", {0, -0.32f, 0}, {1.3f, 0.13f}, 20, &plate);
    back.color = {0.05f, 0.05f, 0.08f, 0.8f};
    // Same place and size as the dark bar but one sorting step higher, so the unfilled 35 percent
    // shows the bar behind it.
    SpriteRenderer& fill = AddSprite(d, "XpFill", "", {0, -0.32f, 0}, {1.3f, 0.13f}, 21, &plate);
    fill.color = {0.35f, 0.95f, 0.45f, 1};
    fill.fillAmount = 0.65f;
    // The plate follows the walker without turning with it.
    d.scene.tweens().Value(&plate, 0.0f, 1.0f, 1.0f).SetLoops(-1).OnUpdate([&plate, &h](float) {
        plate.transform().SetPosition(h.transform().position() + glm::vec3(0.0f, 1.15f, 0.0f));
    });
    // Puts the plate in place at once, without waiting for the tween's first update.
    plate.transform().SetPosition(kHeroHome + glm::vec3(0.0f, 1.15f, 0.0f));

    auto& dark = h.AddComponent<DarknessOverlay>();
    dark.radius = 2.8f;
    dark.color = {0.0f, 0.0f, 0.03f, 0.62f};
    d.darkness = &dark;
}

// Shows a parent's turn carrying its children: only the ring is animated, while the blades keep
// fixed local positions on a circle of radius 1.1.
void BuildBlades(Demo& d) {
    GameObject& ring = d.scene.CreateObject("BladeRing");
    ring.transform().SetPosition({3.6f, 2.3f, 0.0f});
    for (int i = 0; i < 6; ++i) {
        const float angle = static_cast<float>(i) * 60.0f;
        const float rad = glm::radians(angle);
        SpriteRenderer& b =
            AddSprite(d, fmt::format("Blade{}", i), "Demo/blade",
                      {std::cos(rad) * 1.1f, std::sin(rad) * 1.1f, 0.0f}, {0.3f, 0.8f}, 12, &ring);
        // Turns each blade's upper end outward. Blade 0 sits at angle 0, right of the centre, and
        // gets -90 degrees, which points its local up to the right; blade 1 at 60 degrees gets
        // -30.
        b.gameObject().transform().SetLocalEulerAngles({0.0f, 0.0f, angle - 90.0f});
    }
    // A full clockwise turn in four seconds. The end angle equals the start angle, so the restart
    // shows no jump.
    d.scene.tweens().Value(&ring, 0.0f, -360.0f, 4.0f).SetLoops(-1).OnUpdate([&ring](float a) {
        ring.transform().SetLocalEulerAngles({0.0f, 0.0f, a});
    });
    // The same blade plain and mirrored by a yaw half turn.
    AddSprite(d, "BladePlain", "Demo/blade", {-0.6f, 2.4f, 0.0f}, {0.45f, 1.2f}, 12);
    SpriteRenderer& mirrored =
        AddSprite(d, "BladeMirrored", "Demo/blade", {0.1f, 2.4f, 0.0f}, {0.45f, 1.2f}, 12);
    mirrored.gameObject().transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
}

void BuildPellets(Demo& d) {
    // A stream of its own with a fixed seed gives the same pellet layout in each run, whatever
    // --seed says.
    RandomStream rng(7);
    const Color tints[] = {{1, 1, 1, 1}, {1, 0.6f, 0.8f, 1}, {0.7f, 1, 0.6f, 1}, {1, 0.85f, 0.5f, 1}};
    for (int i = 0; i < 14; ++i) {
        const glm::vec3 at{rng.Range(-1.5f, 5.2f), rng.Range(-4.3f, 1.4f), 0.0f};
        SpriteRenderer& p = AddSprite(d, fmt::format("Pellet{}", i), "Demo/pellet", at, {0.36f, 0.36f}, 5);
        p.color = tints[i % 4];
        // Durations run from 0.6 to 1.0 seconds in five steps, so the pellets do not all pulse
        // together.
        d.scene.tweens()
            .Scale(p.gameObject(), glm::vec3(1.35f), 0.6f + 0.1f * static_cast<float>(i % 5))
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, true);
    }
}

void BuildWorld(Demo& d) {
    BuildCamera(d);
    // The very low sorting order keeps the floor behind the other sprites, which use 5 and up.
    AddSprite(d, "Floor", "Demo/floor", {0, 0, 0}, {26.0f, 26.0f}, -100);
    // Left part of the arena (x from -6.5 to -2.5) stays clear for the physics bodies.
    BuildPellets(d);
    BuildHero(d);
    BuildBlades(d);

    GameObject& fogObject = d.scene.CreateObject("Fog");
    fogObject.transform().SetPosition(kCameraAt);
    auto& fog = fogObject.AddComponent<ParticleSystem2D>();
    fog.sprite = SpriteAssets::Get("Demo/fog");
    fog.shapeSize = {17.0f, 10.0f};
    fog.emissionRate = 5.0f;
    fog.lifetimeMin = 4.0f;
    fog.lifetimeMax = 7.0f;
    fog.startSizeMin = 2.5f;
    fog.startSizeMax = 4.0f;
    fog.endSizeFactor = 1.3f;
    fog.color = {0.9f, 0.93f, 1.0f, 0.22f};
    fog.velocityMin = {-0.35f, -0.08f};
    fog.velocityMax = {0.1f, 0.08f};
    fog.angularVelocityMin = -8.0f;
    fog.angularVelocityMax = 8.0f;
    // Runs the fog ahead so that the scene does not open empty: six seconds at 5 particles a
    // second start about 30.
    fog.Simulate(6.0f);
}

// --- UI ---------------------------------------------------------------------------------------

RectTransform& Node(Demo& d, const std::string& name, GameObject& parent, glm::vec2 size) {
    RectTransform& rt = RectTransform::Create(d.scene, name, &parent);
    rt.sizeDelta = size;
    return rt;
}

// The label fills its parent with a margin of 16 at the left and right, so its place follows from
// the parent and the alignment. Two labels in one parent lie on top of each other, which
// BuildInput makes use of.
Text& AddLabel(Demo& d, GameObject& parent, const std::string& text, float size, TextAnchor align,
               Color color) {
    RectTransform& rt = Node(d, "Label", parent, {0, 0});
    rt.Stretch({16, 0}, {16, 0});
    auto& t = rt.gameObject().AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = align;
    t.color = color;
    return t;
}

// Without an image name no sprite is set, and the callers use the result as a plain coloured
// rectangle.
Image& AddImage(GameObject& o, const std::string& image, Color color = {1, 1, 1, 1}) {
    auto& img = o.AddComponent<Image>();
    if (!image.empty())
        img.sprite = SpriteAssets::Get(image);
    img.color = color;
    return img;
}

// Bounces its body off whatever it hits, keeping its speed: the demo's bodies never settle.
class Bouncer : public Component {
  public:
    explicit Bouncer(float speed) : speed_(speed) {}
    void OnCollisionEnter2D(const Collision2D& hit) override {
        auto* body = gameObject().GetComponent<Rigidbody2D>();
        if (!body || hit.contacts.empty())
            return;
        const glm::vec2 n = hit.contacts.front().normal;
        glm::vec2 v = body->velocity();
        // Mirrors the velocity at the contact normal: (3, 0) against the normal (-1, 0) has a dot
        // product of -3 and becomes (-3, 0). The sign of the normal does not matter to this
        // formula.
        v = v - 2.0f * glm::dot(v, n) * n;
        // A vector of almost no length cannot be normalized, so a body that has nearly stopped
        // leaves along the normal instead.
        if (glm::length(v) < 1e-3f)
            v = n;
        // Scaling back to the set speed makes up for whatever the collision took away.
        body->SetVelocity(glm::normalize(v) * speed_);
    }

  private:
    float speed_;
};

// A walled box on the left with balls and crates knocking into each other.
void BuildBodies(Demo& d) {
    constexpr glm::vec2 kCenter{-4.5f, 0.0f};
    // Half the distance between the centre lines of opposite walls. With walls 0.2 thick the box
    // spans x from -6.5 to -2.5, and the bodies have 3.6 by 5.8 to move in.
    constexpr glm::vec2 kHalf{1.9f, 3.0f};
    constexpr float kWall = 0.2f;
    GameObject& box = d.scene.CreateObject("PhysicsBox");
    box.transform().SetPosition({kCenter.x, kCenter.y, 0});
    const struct {
        glm::vec2 at, size;
    } walls[] = {{{-kHalf.x, 0}, {kWall, kHalf.y * 2}},
                 {{kHalf.x, 0}, {kWall, kHalf.y * 2}},
                 {{0, -kHalf.y}, {kHalf.x * 2, kWall}},
                 {{0, kHalf.y}, {kHalf.x * 2, kWall}}};
    for (const auto& w : walls) {
        SpriteRenderer& r = AddSprite(d, "Wall", "", {w.at.x, w.at.y, 0}, w.size, 5, &box);
        r.color = {0.55f, 0.62f, 0.75f, 1};
        r.gameObject().AddComponent<Rigidbody2D>(RigidbodyType2D::Static);
        r.gameObject().AddComponent<BoxCollider2D>(w.size);
    }
    const char* images[] = {"Demo/pellet", "Demo/hero", "Demo/pellet", "", "Demo/pellet", ""};
    for (int i = 0; i < 6; ++i) {
        // An empty name marks a crate, here entries 3 and 5; the others become balls.
        const bool crate = images[i][0] == 0;
        // Two columns and three rows around the centre, using integer division for the row. Body 3
        // gets the offset (0.8, 0) and starts at (-3.7, 0); the spacing keeps the bodies apart at
        // the start.
        const glm::vec2 at = kCenter + glm::vec2((i % 2) * 1.6f - 0.8f, (i / 2) * 1.8f - 1.8f);
        SpriteRenderer& r = AddSprite(d, crate ? "Crate" : "Ball", images[i], {at.x, at.y, 0},
                                      glm::vec2(crate ? 0.6f : 0.7f), 6);
        if (crate)
            r.color = {0.95f, 0.7f, 0.35f, 1};
        GameObject& o = r.gameObject();
        auto& body = o.AddComponent<Rigidbody2D>();
        // Balls keep their picture upright, while crates may tumble.
        body.SetFreezeRotation(!crate);
        if (crate) {
            o.AddComponent<BoxCollider2D>(glm::vec2(0.6f));
        } else {
            o.AddComponent<CircleCollider2D>(0.35f);
        }
        // Drawn from the shared generator that Application::Run seeds, so --seed decides the
        // starting directions.
        const float angle = Random::Range(0.0f, 2.0f * kPi);
        constexpr float kSpeed = 3.0f;
        body.SetVelocity(glm::vec2(std::cos(angle), std::sin(angle)) * kSpeed);
        // Given the same speed as the start velocity, so bounces neither slow the body nor speed
        // it up.
        o.AddComponent<Bouncer>(kSpeed);
    }
}

// A scratch card below the walker: a grey layer that the mouse or a finger rubs off the prize.
void BuildScratchCard(Demo& d) {
    constexpr glm::vec3 kCardAt{0.3f, -3.3f, 0.0f};
    constexpr glm::vec2 kCardSize{3.2f, 1.8f};
    AddSprite(d, "ScratchPrize", "UI/Rewards/scratch_prize", kCardAt, kCardSize, 30);
    // One sorting step above the prize, at the same place and size, so it hides the prize until it
    // is rubbed off.
    SpriteRenderer& cover = AddSprite(d, "ScratchCover", "UI/Rewards/scratch_cover", kCardAt, kCardSize, 31);
    GameObject& o = cover.gameObject();
    // The object's layer and the mask given to ScratchDrawable below must name the same layer. One
    // call yields a layer number, the other a bit mask.
    o.SetLayer(LayerMask::NameToLayer("Drawable"));
    o.AddComponent<Rigidbody2D>(RigidbodyType2D::Static);
    // A trigger reports overlaps without pushing bodies away.
    o.AddComponent<BoxCollider2D>(kCardSize).SetIsTrigger(true);
    o.AddComponent<Zanth::ScratchDrawable>().Drawing_Layers = LayerMask::GetMask("Drawable");

    GameObject& label = d.scene.CreateObject("ScratchLabel");
    // Half the card's height plus 0.3 puts the text 1.2 above the card's centre, at y -2.1.
    label.transform().SetPosition(kCardAt + glm::vec3(0.0f, kCardSize.y / 2 + 0.3f, 0.0f));
    auto& text = label.AddComponent<TextMesh>();
    text.text = "Scratch me · 긁어 보세요";
    text.fontSize = 0.3f;
    text.sortingOrder = 32;
}

// Does nothing until BuildPanel has created the status line, which it does after the controls that
// report to it.
void SetStatus(Demo& d, const std::string& text) {
    if (d.status)
        d.status->text = text;
}

void BuildFills(Demo& d, GameObject& panel) {
    RectTransform& row = Node(d, "Fills", panel, {0, 170});
    RectTransform& star = Node(d, "Radial", row.gameObject(), {150, 150});
    // Both anchors sit at the row's left middle, so the positions here count from that point, as
    // they do for the two bars below.
    star.SetAnchors({0, 0.5f}, {0, 0.5f});
    star.SetAnchoredPosition({110, 0});
    Image& radial = AddImage(star.gameObject(), "Demo/star");
    radial.type = Image::Type::Filled;
    radial.fillMethod = Image::FillMethod::Radial360;
    radial.fillOrigin = 2;
    radial.fillAmount = 0.7f;
    Image* radialPtr = &radial;
    // Sweeps the star between 15 and 100 percent and back, replacing the fixed amount set above.
    d.scene.tweens()
        .Value(&star.gameObject(), 0.15f, 1.0f, 2.5f)
        .SetLoops(-1, true)
        .OnUpdate([radialPtr](float v) { radialPtr->fillAmount = v; });

    for (int i = 0; i < 2; ++i) {
        const bool horizontal = i == 0;
        RectTransform& back = Node(d, horizontal ? "BarH" : "BarV", row.gameObject(),
                                   horizontal ? glm::vec2{420, 56} : glm::vec2{56, 150});
        back.SetAnchors({0, 0.5f}, {0, 0.5f});
        back.SetAnchoredPosition(horizontal ? glm::vec2{470, 0} : glm::vec2{760, 0});
        AddImage(back.gameObject(), "", {0.05f, 0.06f, 0.1f, 1});
        RectTransform& fillRt = Node(d, "Fill", back.gameObject(), {0, 0});
        // The inset of 6 on each side leaves the dark back visible as a frame.
        fillRt.Stretch({6, 6}, {6, 6});
        Image& fill = AddImage(fillRt.gameObject(), "",
                               horizontal ? Color{0.95f, 0.45f, 0.3f, 1} : Color{0.4f, 0.8f, 1, 1});
        fill.type = Image::Type::Filled;
        fill.fillMethod = horizontal ? Image::FillMethod::Horizontal : Image::FillMethod::Vertical;
        fill.fillAmount = horizontal ? 0.6f : 0.8f;
    }
}

// The width of 0 is only a placeholder: the panel's layout controls the width of its children, and
// the height of 120 is what counts.
Button& AddButton(Demo& d, GameObject& panel, const std::string& name, const std::string& label, Color tint) {
    RectTransform& rt = Node(d, name, panel, {0, 120});
    AddImage(rt.gameObject(), "Demo/button", tint);
    auto& button = rt.gameObject().AddComponent<Button>();
    AddLabel(d, rt.gameObject(), label, 48, TextAnchor::MiddleCenter, {0.08f, 0.1f, 0.18f, 1});
    return button;
}

void BuildButtons(Demo& d, GameObject& panel) {
    Button& toggle = AddButton(d, panel, "DarknessButton", "Toggle darkness · 어둠", {0.55f, 0.8f, 1, 1});
    // The handler keeps a reference to d, so the record must outlive the button; it also relies on
    // BuildHero having set the overlay.
    toggle.onClick.Subscribe([&d] {
        d.darkness->SetEnabled(!d.darkness->enabled());
        ++d.clicks;
        SetStatus(d, fmt::format("Clicks: {} · 클릭", d.clicks));
    });
    Button& disabled = AddButton(d, panel, "DisabledButton", "Disabled · 비활성", {1, 0.75f, 0.55f, 1});
    disabled.interactable = false;
}

void BuildSlider(Demo& d, GameObject& panel) {
    RectTransform& row = Node(d, "Zoom", panel, {0, 120});
    Text& label =
        AddLabel(d, row.gameObject(), "Zoom 확대 5.0", 44, TextAnchor::MiddleLeft, {0.85f, 0.9f, 1, 1});
    label.wrap = false;
    RectTransform& track = Node(d, "Slider", row.gameObject(), {500, 40});
    // Anchor and pivot are both at the right middle, so the track's right end stays 30 inside the
    // row.
    track.SetAnchors({1, 0.5f}, {1, 0.5f});
    track.pivot = {1, 0.5f};
    track.SetAnchoredPosition({-30, 0});
    AddImage(track.gameObject(), "", {0.06f, 0.07f, 0.12f, 1});
    auto& slider = track.gameObject().AddComponent<Slider>();
    RectTransform& area = Node(d, "FillArea", track.gameObject(), {0, 0});
    // Fill and handle share this inset area, so both are placed within the same bounds.
    area.Stretch({8, 8}, {8, 8});
    RectTransform& fill = Node(d, "Fill", area.gameObject(), {0, 0});
    fill.Stretch();
    AddImage(fill.gameObject(), "", {0.45f, 0.95f, 0.6f, 1});
    RectTransform& handle = Node(d, "Handle", area.gameObject(), {76, 76});
    AddImage(handle.gameObject(), "Demo/pellet");
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    slider.minValue = 3.0f;
    slider.maxValue = 8.0f;
    // The range comes before the value. Setting it silently is enough, since the camera and the
    // label already stand at 5.0, two fifths of the way from 3 to 8.
    slider.SetValueWithoutNotify(5.0f);
    Text* labelPtr = &label;
    slider.onValueChanged.Subscribe([&d, labelPtr](float v) {
        d.camera->SetOrthographicSize(v);
        labelPtr->text = fmt::format("Zoom 확대 {:.1f}", v);
    });
}

void BuildScroll(Demo& d, GameObject& panel) {
    RectTransform& view = Node(d, "Cards", panel, {0, 330});
    AddImage(view.gameObject(), "", {0, 0, 0, 0.35f});
    // Clips the card strip to the view, which is narrower than the strip.
    view.gameObject().AddComponent<RectMask2D>();
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    constexpr int kCards = 9;
    // Nine cards at a pitch of 240 plus 20 make 2180. Cards are 220 wide and the first centre is
    // at 130, so there is a gap of 20 between cards and at both ends; the last card ends at 2160.
    RectTransform& content = Node(d, "Content", view.gameObject(), {kCards * 240.0f + 20.0f, 0});
    // Anchored to the left edge over the full height, with the pivot on the left, so the width
    // reaches out to the right.
    content.SetAnchors({0, 0}, {0, 1});
    content.pivot = {0, 0.5f};
    scroll.content = &content;
    for (int i = 0; i < kCards; ++i) {
        RectTransform& card = Node(d, fmt::format("Card{}", i), content.gameObject(), {220, 290});
        card.SetAnchors({0, 0.5f}, {0, 0.5f});
        card.SetAnchoredPosition({130.0f + 240.0f * static_cast<float>(i), 0});
        const float hue = static_cast<float>(i) / kCards;
        // Three sines about a third of a turn apart run through the colours once over the nine
        // cards, with each channel staying between 0.3 and 1.
        AddImage(card.gameObject(), "Demo/card",
                 {0.65f + 0.35f * std::sin(hue * 2 * kPi), 0.65f + 0.35f * std::sin(hue * 2 * kPi + 2.1f),
                  0.65f + 0.35f * std::sin(hue * 2 * kPi + 4.2f), 1});
        auto& button = card.gameObject().AddComponent<Button>();
        AddLabel(d, card.gameObject(), std::to_string(i + 1), 96, TextAnchor::MiddleCenter,
                 {0.1f, 0.12f, 0.2f, 1});
        // The index is captured by value, because the loop variable is gone when a card is
        // clicked.
        button.onClick.Subscribe([&d, i] { SetStatus(d, fmt::format("Card {} · 카드 {}", i + 1, i + 1)); });
    }
}

void BuildInput(Demo& d, GameObject& panel) {
    RectTransform& rt = Node(d, "Name", panel, {0, 120});
    AddImage(rt.gameObject(), "", {0.92f, 0.94f, 0.98f, 1});
    auto& field = rt.gameObject().AddComponent<InputField>();
    // The hint and the typed text are separate labels in the same spot; the field receives a
    // pointer to each.
    Text& placeholder =
        AddLabel(d, rt.gameObject(), "Your name · 이름", 46, TextAnchor::MiddleLeft, {0.5f, 0.52f, 0.6f, 1});
    Text& text = AddLabel(d, rt.gameObject(), "", 46, TextAnchor::MiddleLeft, {0.08f, 0.1f, 0.16f, 1});
    text.wrap = false;
    field.textComponent = &text;
    field.placeholder = &placeholder;
    field.characterLimit = 16;
    field.onEndEdit.Subscribe([&d](const std::string& name) {
        SetStatus(
            d, name.empty() ? std::string("Clicks: 0 · 클릭") : fmt::format("Hello, {} · 안녕하세요", name));
    });
}

void BuildPanel(Demo& d) {
    Canvas& canvas = Canvas::Create(d.scene, "DemoCanvas", 0);
    RectTransform& panel = Node(d, "Panel", canvas.gameObject(), {1000, 0});
    panel.SetAnchors({1, 0.5f}, {1, 0.5f});
    panel.pivot = {1, 0.5f};
    panel.SetAnchoredPosition({-40, 0});
    AddImage(panel.gameObject(), "Demo/panel");
    auto& layout = panel.gameObject().AddComponent<VerticalLayoutGroup>();
    layout.padding = {40, 40, 44, 44};
    layout.spacing = 22;
    layout.controlChildWidth = true;
    // The panel is created with height 0 and grows to fit. The rows add up to 1286 and the eight
    // gaps between them to 176, before padding.
    layout.fitHeightToContent = true;
    auto& group = panel.gameObject().AddComponent<CanvasGroup>();
    group.alpha = 0.0f;
    // Fades the whole panel in from the alpha of 0 set above, in 0.4 seconds.
    d.scene.tweens().Alpha(panel.gameObject(), 1.0f, 0.4f);

    GameObject& p = panel.gameObject();
    Node(d, "Title", p, {0, 96});
    // Find is dereferenced without a check, so the node has to be created first under exactly this
    // name. The same holds for "Scripts" and "Status".
    AddLabel(d, *p.Find("Title"), "Ringblade · 링블레이드", 68, TextAnchor::MiddleCenter, {1, 1, 1, 1});
    Node(d, "Scripts", p, {0, 130});
    AddLabel(d, *p.Find("Scripts"), "Latin, Кириллица, 한국어, 日本語, 中文", 46, TextAnchor::MiddleCenter,
             {0.7f, 0.85f, 1, 1});
    // The order of these calls is the order of the rows from top to bottom.
    BuildFills(d, p);
    BuildButtons(d, p);
    BuildSlider(d, p);
    BuildScroll(d, p);
    BuildInput(d, p);
    Node(d, "Status", p, {0, 80});
    d.status = &AddLabel(d, *p.Find("Status"), "Clicks: 0 · 클릭", 44, TextAnchor::MiddleCenter,
                         {1, 0.9f, 0.55f, 1});
}

void BuildBanner(Demo& d) {
    Canvas& canvas = Canvas::Create(d.scene, "HudCanvas", 1);
    RectTransform& bar = Node(d, "Banner", canvas.gameObject(), {0, 110});
    bar.SetAnchors({0, 1}, {1, 1});
    bar.pivot = {0.5f, 1};
    // Replaces the size given to Node. The anchors span the full width, so -60 makes the bar 60
    // narrower than the canvas, 30 on each side.
    bar.sizeDelta = {-60, 110};
    bar.SetAnchoredPosition({0, -30});
    AddImage(bar.gameObject(), "", {0, 0, 0, 0.45f});
    AddLabel(d, bar.gameObject(), "Ringblade demo · F11 전체 화면", 52, TextAnchor::MiddleLeft, {1, 1, 1, 1});
}

}  // namespace

void DemoScene::Build(engine::Scene& scene) {
    // The handlers below keep pointers into this state for the life of the scene.
    auto& holder = scene.CreateObject("Demo");
    // Being a component, the record is owned by the scene; a local variable here would be gone
    // before the first click.
    struct DemoState : engine::Component {
        explicit DemoState(Scene& s) : demo{s, WhiteSprite()} {}
        Demo demo;
    };
    Demo& d = holder.AddComponent<DemoState>(scene).demo;
    BuildWorld(d);
    BuildBodies(d);
    BuildScratchCard(d);
    BuildPanel(d);
    BuildBanner(d);
    Log::Info("demo scene built");
}

}  // namespace app
