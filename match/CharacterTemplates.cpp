#include "match/CharacterTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "match/PlayerController.h"
#include "match/PlayerMove.h"
#include "match/SkinCtrl.h"
#include "weapons/BaseWeapon.h"
#include "weapons/PlaySkillManager.h"

#include <algorithm>
#include <filesystem>

namespace CharacterTemplates {
namespace {

engine::SpriteRenderer& AddSprite(engine::GameObject& o, const std::string& image, glm::vec2 size,
                                  int order) {
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.sprite = engine::SpriteAssets::Get(image);
    r.size = size;
    r.sortingOrder = order;
    return r;
}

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
    return std::max(1.0f, radius / 0.5f * 0.7f);
}

void BuildNamePlate(engine::Scene& scene, engine::GameObject& root, float radius) {
    engine::GameObject& plate = Child(scene, root, "namePlate", {0.0f, radius + 0.8f * PlateScale(radius)});
    plate.transform().SetLocalScale(glm::vec3(PlateScale(radius), PlateScale(radius), 1.0f));
    AddSprite(Child(scene, plate, "bg"), "UI/nameplate", {2.2f, 0.42f}, kPlateOrder);
    AddText(Child(scene, plate, "name", {0.12f, 0.02f}), 0.26f, kPlateOrder + 2);
    engine::GameObject& level = Child(scene, plate, "level", {-1.05f, 0.0f});
    AddSprite(level, "UI/levelbadge", {0.46f, 0.46f}, kPlateOrder + 1);
    AddText(Child(scene, level, "text"), 0.24f, kPlateOrder + 3).color =
        engine::Color{0.25f, 0.16f, 0.0f, 1.0f};
    engine::GameObject& bar = Child(scene, plate, "expBar", {0.1f, -0.27f});
    AddSprite(bar, "UI/bar", {1.6f, 0.09f}, kPlateOrder).color = engine::Color{0.0f, 0.0f, 0.0f, 0.5f};
    engine::GameObject& fill = Child(scene, bar, "fill");
    AddSprite(fill, "UI/bar", {1.6f, 0.09f}, kPlateOrder + 1).color =
        engine::Color{0.45f, 0.95f, 0.45f, 1.0f};
    AddSprite(Child(scene, plate, "flag", {1.18f, 0.0f}), "UI/flag_default", {0.36f, 0.24f}, kPlateOrder + 1);
}

void BuildHearts(engine::Scene& scene, engine::GameObject& root, int count, float radius) {
    engine::GameObject& hearts = Child(scene, root, "hearts", {0.0f, -radius - 0.3f * PlateScale(radius)});
    hearts.transform().SetLocalScale(glm::vec3(PlateScale(radius), PlateScale(radius), 1.0f));
    constexpr float kSpacing = 0.3f;
    for (int i = 0; i < count; ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(count - 1) / 2.0f) * kSpacing;
        AddSprite(Child(scene, hearts, "heart", {x, 0.0f}), "UI/heart", {0.26f, 0.26f}, kPlateOrder);
    }
}

}  // namespace

engine::GameObject& BuildCharacter(engine::Scene& scene, const CharacterSettings& settings) {
    engine::GameObject& root = scene.CreateObject("AI");
    root.SetTag("Player");
    root.SetLayer(engine::LayerMask::NameToLayer("Player"));
    auto& body = root.AddComponent<engine::Rigidbody2D>();
    body.SetFreezeRotation(true);
    body.SetDrag(6.0f);
    root.AddComponent<engine::CircleCollider2D>(settings.bodyRadius);
    Child(scene, root, "character");
    engine::GameObject& aim = Child(scene, root, "fireDir");
    Child(scene, aim, "dir1").transform().SetLocalEulerAngles({0.0f, 0.0f, 15.0f});
    Child(scene, aim, "dir2").transform().SetLocalEulerAngles({0.0f, 0.0f, -15.0f});
    engine::GameObject& arrow = Child(scene, root, "fireArr");
    const float reach = settings.bodyRadius + 0.35f;
    AddSprite(Child(scene, arrow, "fan", {0.0f, reach}), "UI/aim_arrow", {0.4f, 0.7f}, kBodyOrder - 1);
    AddSprite(Child(scene, arrow, "arrow", {0.0f, reach}), "UI/aim_arrow", {0.3f, 0.55f}, kBodyOrder - 1);
    Child(scene, root, "lightArr");
    BuildNamePlate(scene, root, settings.bodyRadius);
    BuildHearts(scene, root, settings.heartCount, settings.bodyRadius);
    for (const char* fx : {"fxDizzy", "fxSpeedAdd", "light2D"})
        Child(scene, root, fx).SetActive(false);
    auto& player = root.AddComponent<PlayerController>(settings);
    root.AddComponent<PlayerMove>();
    player.skillManager = &root.AddComponent<PlaySkillManager>();
    return root;
}

engine::GameObject& BuildSkinBody(engine::Scene& scene, const SkinTemplateSettings& skin, float bodyRadius) {
    engine::GameObject& root = scene.CreateObject("skin");
    root.AddComponent<SkinCtrl>(std::filesystem::path(skin.image).filename().string());
    const float diameter = bodyRadius * 2.0f;
    AddSprite(Child(scene, root, "body"), skin.image, {diameter, diameter}, kBodyOrder);
    const glm::vec2 hand =
        skin.hand.size() >= 2 ? glm::vec2(skin.hand[0], skin.hand[1]) : glm::vec2(0.45f, 0.0f);
    Child(scene, root, "knifes_hand", hand * diameter);
    return root;
}

engine::GameObject& BuildWeapon(engine::Scene& scene, const WeaponTemplateSettings& weapon) {
    engine::GameObject& root = scene.CreateObject("weapon");
    root.SetTag("Knife");
    root.SetLayer(engine::LayerMask::NameToLayer("Weapon"));
    const glm::vec2 size =
        weapon.size.size() >= 2 ? glm::vec2(weapon.size[0], weapon.size[1]) : glm::vec2(0.2f, 0.6f);
    AddSprite(root, weapon.image, size, kWeaponOrder);
    auto& body = root.AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Kinematic);
    body.SetSimulated(false);
    engine::GameObject& trigger = Child(scene, root, "Trigger");
    trigger.SetTag("Knife");
    trigger.SetLayer(engine::LayerMask::NameToLayer("Weapon"));
    auto& collider = trigger.AddComponent<engine::CircleCollider2D>(weapon.triggerRadius);
    collider.SetIsTrigger(true);
    for (const char* fx : {"fx_Nor", "fx_AddAtk", "fx_Frozen"})
        Child(scene, root, fx).SetActive(false);
    root.AddComponent<BaseWeapon>(static_cast<WEAPONTYPE>(weapon.type));
    return root;
}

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
