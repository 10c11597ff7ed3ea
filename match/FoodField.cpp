/*
 * Assembles the food objects in code and hands FarmManager a set of callbacks that build them on
 * demand. Build creates the farm object, connects it to the game manager, and stores lambdas that
 * carry their own copies of the settings. Each builder makes an inactive root, labels it, adds
 * sprite, body and trigger, and then attaches the behaviour components with references to those
 * parts. The pick-up callbacks share one flash pool through a shared pointer.
 */
#include "match/FoodField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/JsonSerializer.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "match/DestroyOverTime.h"
#include "match/DisableOnEnterWall.h"
#include "match/FarmManager.h"
#include "match/Food.h"
#include "match/GameManager.h"
#include "match/ItemOnDisable.h"
#include "match/PickupFlashPool.h"
#include "match/XpFood.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace FoodField {
namespace {

// An unknown layer name comes back negative and is mapped to layer 0, so a name that does not
// exist still gives a valid layer index.
int Layer(const std::string& name) {
    const int layer = engine::LayerMask::NameToLayer(name);
    return layer < 0 ? 0 : layer;
}

// Keeps one entry per image name, in the given order, because Food indexes this list by type. No
// result is filtered out, as that would shift the later types onto wrong images.
std::vector<std::shared_ptr<engine::Sprite>> LoadSprites(const std::vector<std::string>& images) {
    std::vector<std::shared_ptr<engine::Sprite>> out;
    out.reserve(images.size());
    for (const std::string& image : images)
        out.push_back(engine::SpriteAssets::Get(image));
    return out;
}

engine::SpriteRenderer& AddFoodSprite(engine::GameObject& o, std::shared_ptr<engine::Sprite> sprite,
                                      float size, int order) {
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.sprite = std::move(sprite);
    r.size = glm::vec2(size, size);
    r.sortingOrder = order;
    return r;
}

/// A trigger on a body of its own: contacts need a dynamic body on one side, and the obstacles that
/// switch pick-ups off are static. Nothing pushes these bodies, so they stay put and sleep (the
/// characters that eat them never sleep, so a sleeping pick-up is still seen).
engine::CircleCollider2D& AddTriggerBody(engine::GameObject& o, float radius) {
    auto& body = o.AddComponent<engine::Rigidbody2D>();
    body.SetFreezeRotation(true);
    body.SetSleepingAllowed(true);
    auto& collider = o.AddComponent<engine::CircleCollider2D>(radius);
    collider.SetIsTrigger(true);
    return collider;
}

// The part common to both BuildPickup overloads, which differ only in where the flash comes from.
// ItemOnDisable is left to them.
engine::GameObject& BuildPickupBody(engine::Scene& scene, const PickupSettings& pickup) {
    engine::GameObject& root = scene.CreateObject(pickup.name);
    root.SetActive(false);
    root.SetTag(pickup.tag);
    root.SetLayer(Layer(pickup.layer));
    AddFoodSprite(root, engine::SpriteAssets::Get(pickup.image), pickup.size, kItemOrder);
    AddTriggerBody(root, pickup.radius);
    root.AddComponent<DisableOnEnterWall>();
    return root;
}

}  // namespace

FoodSettings LoadSettings() {
    FoodSettings settings;
    if (auto data = engine::Resources::SceneData("Food")) {
        try {
            // A failed conversion throws before the assignment takes place, so settings still
            // holds the complete built-in values and not a half-filled mix.
            settings = engine::JsonSerializer::FromTree<FoodSettings>(*data);
        } catch (const std::exception& e) {
            engine::Log::Error("scene data Food does not fit: {}; using the built-in values", e.what());
        }
    } else {
        engine::Log::Error("scene data Food is missing; using the built-in values");
    }
    return settings;
}

engine::GameObject& BuildFood(engine::Scene& scene, const FoodSettings& settings) {
    engine::GameObject& root = scene.CreateObject("Food");
    // Deactivated before the components are added, so that Food's OnEnable, which draws the type,
    // does its work at activation, when the images and references below are in place.
    root.SetActive(false);
    root.SetTag("Food");
    root.SetLayer(Layer("Food"));
    auto sprites = LoadSprites(settings.food.sprites);
    // Gives the renderer the first image until a type is drawn, or none when the list is empty.
    // This has to read the list before it is moved into Food further down.
    auto& image =
        AddFoodSprite(root, sprites.empty() ? nullptr : sprites.front(), settings.food.size, kFoodOrder);
    auto& collider = AddTriggerBody(root, settings.food.radius);
    root.AddComponent<DisableOnEnterWall>();
    auto& food = root.AddComponent<Food>();
    food.sprites = std::move(sprites);
    // With both references set here, Food::Awake has nothing left to look up.
    food.spriteRenderer = &image;
    food.m_collider = &collider;
    return root;
}

engine::GameObject& BuildXpFood(engine::Scene& scene, const FoodSettings& settings) {
    const XpFoodSettings& s = settings.xpFood;
    engine::GameObject& root = scene.CreateObject("XpFood");
    root.SetActive(false);
    root.SetTag("XpFood");
    root.SetLayer(Layer("XpFood"));
    auto& body = root.AddComponent<engine::Rigidbody2D>();
    body.SetFreezeRotation(true);
    // Damping is needed here and not on a pellet because a dropped piece starts with a push;
    // without it, the piece would keep sliding.
    body.SetDrag(s.drag);
    body.SetSleepingAllowed(true);  // thrown out, it slows to a stop and rests like a pellet
    auto& collider = root.AddComponent<engine::CircleCollider2D>(s.radius);
    collider.SetIsTrigger(true);
    // Unlike a pellet, the piece has its renderer on a child, so the image has a transform of its
    // own beneath the one the body moves.
    engine::GameObject& look = scene.CreateObject("sprite", &root);
    auto sprites = LoadSprites(s.sprites);
    auto& image = AddFoodSprite(look, sprites.empty() ? nullptr : sprites.front(), s.size, kXpFoodOrder);
    root.AddComponent<DisableOnEnterWall>();
    auto& piece = root.AddComponent<XpFood>();
    piece.rb = &body;
    piece.thisCollider = &collider;
    // The renderer sits on the child, so a lookup on the root alone would not find it; it is
    // passed in directly.
    piece.spriteRenderer = &image;
    piece.XpFoodSprites = std::move(sprites);
    piece.colliderDelay = s.colliderDelay;
    piece.insideMargin = s.insideMargin;
    return root;
}

engine::GameObject& BuildPickup(engine::Scene& scene, const PickupSettings& pickup,
                                const PickupFlashSettings& flash) {
    engine::GameObject& root = BuildPickupBody(scene, pickup);
    if (pickup.flashOnDisable) {
        // The flash settings are captured by value, because the lambda stays in the component
        // after this function's reference parameter may have gone.
        root.AddComponent<ItemOnDisable>(
            [flash](engine::Scene& s) -> engine::GameObject& { return BuildPickupFlash(s, flash); });
    }
    return root;
}

engine::GameObject& BuildPickup(engine::Scene& scene, const PickupSettings& pickup,
                                const std::shared_ptr<PickupFlashPool>& flashes) {
    engine::GameObject& root = BuildPickupBody(scene, pickup);
    // A null pool leaves the pick-up without a flash even when flashOnDisable is set. The lambda
    // holds a shared pointer, so the pool lives at least as long as the pick-ups that take from
    // it.
    if (pickup.flashOnDisable && flashes) {
        root.AddComponent<ItemOnDisable>(
            [flashes](engine::Scene& s) -> engine::GameObject& { return flashes->Take(s); });
    }
    return root;
}

engine::GameObject& BuildPickupFlash(engine::Scene& scene, const PickupFlashSettings& flash) {
    engine::GameObject& root = PickupFlashPool::BuildTree(scene, flash);
    PickupFlashPool::Start(root, flash);
    // The life time should not be shorter than the animation, or the flash is cut off; the
    // built-in values are 1 second against 0.45.
    root.AddComponent<DestroyOverTime>(flash.lifeTime);
    return root;
}

FarmManager& Build(engine::Scene& scene, GameManager& gm) {
    return Build(scene, gm, LoadSettings());
}

FarmManager& Build(engine::Scene& scene, GameManager& gm, const FoodSettings& settings) {
    engine::GameObject& root = scene.CreateObject("FarmManager");
    auto& farm = root.AddComponent<FarmManager>(settings);
    // Set before Listen, so the farm already knows its manager when it is connected to the
    // context.
    farm.gameManager = &gm;
    farm.Listen(gm.context());
    // The settings are copied into the lambda because the parameter can be a temporary, as it is
    // when the shorter overload passes the result of LoadSettings.
    farm.foodTemplate = [settings](engine::Scene& s) -> engine::GameObject& {
        return BuildFood(s, settings);
    };
    farm.xpFoodTemplate = [settings](engine::Scene& s) -> engine::GameObject& {
        return BuildXpFood(s, settings);
    };
    // One pool of flashes for every kind of pick-up: a flash is taken every few seconds all match long.
    auto flashes = std::make_shared<PickupFlashPool>(settings.pickupFlash);
    // This helper may capture the pool by reference because it is called only inside this
    // function. The template it returns is kept by the farm, so that one copies both the pick-up's
    // settings and the shared pointer.
    auto pickup = [&flashes](const PickupSettings& p) -> engine::Template {
        return [p, flashes](engine::Scene& s) -> engine::GameObject& { return BuildPickup(s, p, flashes); };
    };
    farm.heartTemplate = pickup(settings.heart);
    farm.randomItemTemplate = pickup(settings.randomItem);
    farm.fireCountAddTemplate = pickup(settings.fireCountAdd);
    farm.invincibleTemplate = pickup(settings.invincible);
    return farm;
}

}  // namespace FoodField
