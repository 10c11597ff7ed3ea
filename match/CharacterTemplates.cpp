/*
 * Assembles characters, skin bodies and weapons as trees of objects in a scene, from the values in
 * the settings. A character is built in one pass: physics on the root, then the child nodes, whose
 * addresses are collected in a CharacterParts, then the controller that receives those parts, and
 * last the skill and weaken-effect managers, which are tied to the controller by callbacks. Small
 * helpers create the child nodes, sprites and texts. The template lists wrap the skin and weapon
 * builders in lambdas that carry their own copy of the settings, so they can run after the
 * settings object is gone.
 */
#include "match/CharacterTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem2D.h"
#include "engine/render/SpriteAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "match/GameManager.h"
#include "match/PlayerBodyAnimation.h"
#include "match/PlayerController.h"
#include "match/PlayerMove.h"
#include "match/SkinCtrl.h"
#include "weapons/BaseWeapon.h"
#include "weapons/PlaySkillManager.h"
#include "weapons/SuckerCtrl.h"
#include "weapons/WeakenEffectManager.h"
#include "weapons/WeaponKinds.h"

#include <algorithm>
#include <filesystem>

namespace CharacterTemplates {
namespace {

// Returns the new renderer, so a caller can tint it in the same statement or keep its address in
// CharacterParts.
engine::SpriteRenderer& AddSprite(engine::GameObject& o, const std::string& image, glm::vec2 size,
                                  int order) {
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.sprite = engine::SpriteAssets::Get(image);
    r.size = size;
    r.sortingOrder = order;
    return r;
}

// `at` is local to the parent, so the child moves and scales with it; without `at` it sits on the
// parent's origin.
engine::GameObject& Child(engine::Scene& scene, engine::GameObject& parent, const char* name,
                          glm::vec2 at = {}) {
    engine::GameObject& o = scene.CreateObject(name, &parent);
    o.transform().SetLocalPosition({at.x, at.y, 0.0f});
    return o;
}

engine::TextMesh& AddText(engine::GameObject& o, float size, int order) {
    auto& t = o.AddComponent<engine::TextMesh>();
    t.fontSize = size;
    t.sortingOrder = order;
    return t;
}

// The plate and hearts are drawn for a half-unit body and grow a little with bigger bodies.
float PlateScale(float radius) {
    // The scale stays 1 up to a radius of about 0.71: 0.5 gives 0.7, which is raised to 1, while
    // 1.0 gives 1.4.
    return std::max(1.0f, radius / 0.5f * 0.7f);
}

// The plate sits above the body: for radius 0.5 its centre is at 0.5 + 0.8 = 1.3. Sizes and
// offsets of its children are in plate units, so the one scale on the plate enlarges them all
// together. The name, level, fill and flag go into `parts`, so they can be changed later without a
// search by name.
void BuildNamePlate(engine::Scene& scene, engine::GameObject& root, float radius, CharacterParts& parts) {
    engine::GameObject& plate = Child(scene, root, "namePlate", {0.0f, radius + 0.8f * PlateScale(radius)});
    parts.namePlate = &plate;
    plate.transform().SetLocalScale(glm::vec3(PlateScale(radius), PlateScale(radius), 1.0f));
    AddSprite(Child(scene, plate, "bg"), "UI/nameplate", {2.2f, 0.42f}, kPlateOrder);
    parts.nameText = &AddText(Child(scene, plate, "name", {0.12f, 0.02f}), 0.26f, kPlateOrder + 2);
    // The badge is one order above the plate and its text two above the badge, so the number is
    // not hidden by either.
    engine::GameObject& level = Child(scene, plate, "level", {-1.05f, 0.0f});
    AddSprite(level, "UI/levelbadge", {0.46f, 0.46f}, kPlateOrder + 1);
    engine::TextMesh& levelText = AddText(Child(scene, level, "text"), 0.24f, kPlateOrder + 3);
    levelText.color = engine::Color{0.25f, 0.16f, 0.0f, 1.0f};
    parts.levelText = &levelText;
    engine::GameObject& bar = Child(scene, plate, "expBar", {0.1f, -0.27f});
    AddSprite(bar, "UI/bar", {1.6f, 0.09f}, kPlateOrder).color = engine::Color{0.0f, 0.0f, 0.0f, 0.5f};
    engine::GameObject& fill = Child(scene, bar, "fill");
    // The fill has the bar's size and place and lies one order above it, so as built it covers the
    // dark bar completely.
    engine::SpriteRenderer& fillSprite = AddSprite(fill, "UI/bar", {1.6f, 0.09f}, kPlateOrder + 1);
    fillSprite.color = engine::Color{0.45f, 0.95f, 0.45f, 1.0f};
    parts.expFill = &fillSprite;
    parts.flag = &AddSprite(Child(scene, plate, "flag", {1.18f, 0.0f}), "UI/flag_default", {0.36f, 0.24f},
                            kPlateOrder + 1);
}

// The row hangs below the body, at -0.8 for radius 0.5. Hearts are created from left to right, so
// the child index is the place in the row. A count of 0 or less leaves an empty row node, and
// `parts.hearts` is still set.
void BuildHearts(engine::Scene& scene, engine::GameObject& root, int count, float radius,
                 CharacterParts& parts) {
    engine::GameObject& hearts = Child(scene, root, "hearts", {0.0f, -radius - 0.3f * PlateScale(radius)});
    parts.hearts = &hearts;
    hearts.transform().SetLocalScale(glm::vec3(PlateScale(radius), PlateScale(radius), 1.0f));
    constexpr float kSpacing = 0.3f;
    for (int i = 0; i < count; ++i) {
        // Centres the row on x = 0: five hearts stand at -0.6, -0.3, 0, 0.3 and 0.6, four at
        // -0.45, -0.15, 0.15 and 0.45.
        const float x = (static_cast<float>(i) - static_cast<float>(count - 1) / 2.0f) * kSpacing;
        AddSprite(Child(scene, hearts, "heart", {x, 0.0f}), "UI/heart", {0.26f, 0.26f}, kPlateOrder);
    }
}

// The speed boost: a glow under the body and a trail of dust puffs left behind.
engine::GameObject& BuildSpeedEffect(engine::Scene& scene, engine::GameObject& root, float radius) {
    engine::GameObject& fx = Child(scene, root, "fxSpeedAdd");
    // The glow is 3.2 radii wide against the body's 2, so it shows around the edge. The orders put
    // the puffs behind the glow and the glow behind the body.
    AddSprite(Child(scene, fx, "glow"), "Effects/speed_glow", glm::vec2(radius * 3.2f), kBodyOrder - 2);
    auto& trail = Child(scene, fx, "trail").AddComponent<engine::ParticleSystem2D>();
    trail.sprite = engine::SpriteAssets::Get("Effects/speed_puff");
    // At 28 puffs a second, each living 0.25 to 0.45 s, about 7 to 13 are alive at a time.
    trail.emissionRate = 28.0f;
    trail.lifetimeMin = 0.25f;
    trail.lifetimeMax = 0.45f;
    trail.startSizeMin = radius * 0.5f;
    trail.startSizeMax = radius * 0.8f;
    trail.endSizeFactor = 0.3f;
    trail.velocityMin = {-0.4f, -0.4f};
    trail.velocityMax = {0.4f, 0.4f};
    trail.shapeSize = glm::vec2(radius);
    trail.color = engine::Color{0.75f, 0.95f, 1.0f, 0.8f};
    trail.sortingOrder = kBodyOrder - 3;
    return fx;
}

}  // namespace

// The order of the steps matters: `parts` must be complete before PlayerController is added, since
// it is handed over there, and the managers come after the controller because their callbacks
// refer to it.
engine::GameObject& BuildCharacter(engine::Scene& scene, const CharacterSettings& settings) {
    engine::GameObject& root = scene.CreateObject("AI");
    root.SetTag("Player");
    root.SetLayer(engine::LayerMask::NameToLayer("Player"));
    auto& body = root.AddComponent<engine::Rigidbody2D>();
    // A collision could otherwise spin the root, and the name plate and hearts would turn with it
    // as its children.
    body.SetFreezeRotation(true);
    body.SetDrag(6.0f);
    root.AddComponent<engine::CircleCollider2D>(settings.bodyRadius);
    CharacterParts parts;
    parts.character = &Child(scene, root, "character");
    engine::GameObject& aim = Child(scene, root, "fireDir");
    parts.fireDir = &aim;
    // The side directions lie 15 degrees to either side of fireDir, so they are 30 degrees apart
    // and turn with it.
    Child(scene, aim, "dir1").transform().SetLocalEulerAngles({0.0f, 0.0f, 15.0f});
    Child(scene, aim, "dir2").transform().SetLocalEulerAngles({0.0f, 0.0f, -15.0f});
    engine::GameObject& arrow = Child(scene, root, "fireArr");
    parts.fireArr = &arrow;
    // The arrows start 0.35 outside the body's edge. With radius 0.5 they are at 0.85 and the aim
    // marker at 2.0.
    const float reach = settings.bodyRadius + 0.35f;
    // The aim marker comes first among the arrow's children: the touch pad shows it while enabled.
    engine::GameObject& marker = Child(scene, arrow, "aimMarker", {0.0f, reach + 1.15f});
    AddSprite(marker, "UI/aim_marker", {0.42f, 1.26f}, kBodyOrder - 1);
    // Stays off until FireAirCtrl::ShowMarker switches it on.
    marker.SetActive(false);
    AddSprite(Child(scene, arrow, "fan", {0.0f, reach}), "UI/aim_arrow", {0.4f, 0.7f}, kBodyOrder - 1);
    AddSprite(Child(scene, arrow, "arrow", {0.0f, reach}), "UI/aim_arrow", {0.3f, 0.55f}, kBodyOrder - 1);
    parts.lightArr = &Child(scene, root, "lightArr");
    BuildNamePlate(scene, root, settings.bodyRadius, parts);
    BuildHearts(scene, root, settings.heartCount, settings.bodyRadius, parts);
    // Lies near the top of the body, at 0.45 for radius 0.5, and is drawn above both body and
    // weapon.
    parts.fxDizzy = &Child(scene, root, "fxDizzy", {0.0f, settings.bodyRadius * 0.9f});
    AddSprite(*parts.fxDizzy.Get(), "Effects/dizzy", {settings.bodyRadius * 1.6f, settings.bodyRadius * 0.8f},
              kBodyOrder + 3);
    parts.fxSpeedAdd = &BuildSpeedEffect(scene, root, settings.bodyRadius);
    parts.light2D = &Child(scene, root, "light2D");
    // The loop dereferences these entries of `parts`, so all three must be assigned above it.
    for (auto* fx : {&parts.fxDizzy, &parts.fxSpeedAdd, &parts.light2D})
        (*fx)->SetActive(false);
    // The lambdas below hold plain references to this component, so they may be called only while
    // it lives.
    auto& player = root.AddComponent<PlayerController>(settings, parts);
    root.AddComponent<PlayerMove>();
    PlaySkillManager& skills = PlaySkillManager::Build(scene, root, settings.bodyRadius);
    skills.playerController = &player;
    // Both camera callbacks look the game manager up at each call instead of capturing it, so
    // without one they simply leave the camera alone.
    skills.zoomCamera = [](float factor) {
        if (GameManager* gm = GameManager::instance())
            gm->SetCameraOrthographicSize(factor);
    };
    skills.restoreCamera = [] {
        if (GameManager* gm = GameManager::instance())
            gm->SetDefaultCameraOrthographicSize();
    };
    skills.onActiveSkillChanged = [&player] { player.SetNextAtkEffect(); };
    // The callback is set only when the skills have a sucker; the colliders it reports are passed
    // on to the player.
    if (SuckerCtrl* sucker = skills.Sucker.Get())
        sucker->inSucker = [&player](engine::Collider2D& c) { player.InSucker(c); };
    player.skillManager = &skills;
    WeakenEffectManager& weather = WeakenEffectManager::Build(scene, root);
    weather.playerController = &player;
    // The link runs both ways: the manager knows the controller, and the controller gets these two
    // functions to read and set the weak passive effect. They refer to `weather` and are valid
    // only as long as it is.
    player.curWeakPassiveEffect = [&weather] { return weather.curWeakPassiveEffect(); };
    player.setWeakPassiveEffect = [&weather](EffectType e) { weather.SetWeakPassiveEffect(e); };
    return root;
}

// The picture is a square as wide as the body circle, so what is seen matches what collides.
// `skin.hand` is a share of the diameter: with radius 0.5, a hand at x = 0.4 lies 0.4 from the
// centre, with radius 1.0 it lies 0.8 from it.
engine::GameObject& BuildSkinBody(engine::Scene& scene, const SkinTemplateSettings& skin, float bodyRadius) {
    engine::GameObject& root = scene.CreateObject("skin");
    // SkinCtrl gets only the last component of the image path, so "Folder/name" becomes "name".
    auto& ctrl = root.AddComponent<SkinCtrl>(std::filesystem::path(skin.image).filename().string());
    const float diameter = bodyRadius * 2.0f;
    ctrl.parts.body = &AddSprite(Child(scene, root, "body"), skin.image, {diameter, diameter}, kBodyOrder);
    ctrl.parts.hand = &Child(scene, root, "knifes_hand", skin.hand * diameter);
    root.AddComponent<engine::Animator>();
    root.AddComponent<PlayerBodyAnimation>();
    return root;
}

// The picture and the kinematic body are on the root, the hit circle on the child "Trigger". A
// handler that asks the collider's own object for its tag sees the child, so tag and layer are set
// on both.
engine::GameObject& BuildWeapon(engine::Scene& scene, const WeaponTemplateSettings& weapon) {
    engine::GameObject& root = scene.CreateObject("weapon");
    root.SetTag("Knife");
    root.SetLayer(engine::LayerMask::NameToLayer("Weapon"));
    AddSprite(root, weapon.image, weapon.size, kWeaponOrder);
    auto& body = root.AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Kinematic);
    // A new weapon takes no part in physics until something switches the simulation on.
    body.SetSimulated(false);
    engine::GameObject& trigger = Child(scene, root, "Trigger");
    trigger.SetTag("Knife");
    trigger.SetLayer(engine::LayerMask::NameToLayer("Weapon"));
    auto& collider = trigger.AddComponent<engine::CircleCollider2D>(weapon.triggerRadius);
    collider.SetIsTrigger(true);
    // The carried effect shows as a glow behind the weapon: none, red for double damage, icy for frost.
    const glm::vec2 glow = glm::vec2(std::max(weapon.size.x, weapon.size.y) * 1.7f);
    // The three effect nodes start switched off. The glow is a square of 1.7 times the weapon's
    // longer side, so a 0.4 by 1.0 weapon gets 1.7 by 1.7.
    Child(scene, root, "fx_Nor").SetActive(false);
    engine::GameObject& addAtk = Child(scene, root, "fx_AddAtk");
    AddSprite(addAtk, "Effects/glow", glow, kWeaponOrder - 1).color = engine::Color{1.0f, 0.3f, 0.2f, 0.9f};
    addAtk.SetActive(false);
    engine::GameObject& frozen = Child(scene, root, "fx_Frozen");
    AddSprite(frozen, "Effects/glow", glow, kWeaponOrder - 1).color = engine::Color{0.55f, 0.85f, 1.0f, 0.9f};
    frozen.SetActive(false);
    root.AddComponent<engine::Animator>();
    WeaponTuning tuning;
    // The casts do not check ranges. WeaponTemplates filters the weapon type, but a direct caller
    // must pass a valid one, and the effect numbers must match FxType in either case.
    tuning.fx_OnHitPlayer = static_cast<FxType>(weapon.fx_OnHitPlayer);
    tuning.explosionStayTime = weapon.explosionStayTime;
    tuning.deathAutoTime = weapon.deathAutoTime;
    tuning.fx_OnLaunchPlayer = static_cast<FxType>(weapon.fx_OnLaunchPlayer);
    WeaponKinds::Add(root, static_cast<WEAPONTYPE>(weapon.type), tuning);
    return root;
}

// Keeps the order of `settings.skins` and does not sort by type, so the skin of type t has to
// stand at position t - 1 in the settings.
std::vector<engine::Template> SkinTemplates(const GameSettings& settings) {
    std::vector<engine::Template> out;
    for (const SkinTemplateSettings& skin : settings.skins) {
        const float radius = settings.character.bodyRadius;
        out.emplace_back([skin, radius](engine::Scene& scene) -> engine::GameObject& {
            return BuildSkinBody(scene, skin, radius);
        });
    }
    return out;
}

// The list has a slot for each number from 0 to Hammer. A type outside that range is skipped, a
// type listed twice keeps its last entry, and a type not listed leaves an empty template, which
// must be tested before use.
std::vector<engine::Template> WeaponTemplates(const GameSettings& settings) {
    std::vector<engine::Template> out(static_cast<std::size_t>(WEAPONTYPE::Hammer) + 1);
    for (const WeaponTemplateSettings& weapon : settings.weapons) {
        if (weapon.type < 0 || weapon.type >= static_cast<int>(out.size()))
            continue;
        out[static_cast<std::size_t>(weapon.type)] = [weapon](engine::Scene& scene) -> engine::GameObject& {
            return BuildWeapon(scene, weapon);
        };
    }
    return out;
}

}  // namespace CharacterTemplates
