/*
 * Builds the match scene in one pass from one set of values: LoadSettings supplies the sizes, the
 * helpers make floor, rocks, walls and touch controls, and BuildGameScene joins them to the match
 * controller. The order of calls matters. GameManager gets its references and templates before the
 * feature builders receive it, and the HUD must exist before its tint can join the baked floor
 * image. Once built, the one piece of logic that stays behind here is the state handler, which
 * shows the controls and picks their side.
 */
#include "app/GameScene.h"

#include "ads/Ads.h"
#include "ads/OwnAds.h"
#include "bots/Bots.h"
#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/JsonSerializer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera2D.h"
#include "engine/render/OutlinedRect2D.h"
#include "engine/render/SpriteAssets.h"
#include "engine/render/SpriteBake2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "hud/InGameUIManager.h"
#include "hud/PauseScreen.h"
#include "match/CameraRig.h"
#include "match/CharacterTemplates.h"
#include "match/FireAirCtrl.h"
#include "match/FoodField.h"
#include "match/GameDataPotint.h"
#include "match/GameManager.h"
#include "match/HumanControls.h"
#include "match/PlayerController.h"
#include "match/VirtualJoystick.h"
#include "menu/GameServicesPanel.h"
#include "menu/Menu.h"
#include "net/Analytics.h"
#include "net/Countries.h"
#include "progression/Leaderboard.h"
#include "progression/Progression.h"
#include "progression/Rewards.h"
#include "shell/UpdateManager.h"
#include "shop/Shop.h"
#include "weapons/FxManager.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

// Side of a floor tile in world units. It is both the loop step and the sprite size in BuildFloor,
// so neighbouring tiles meet without gaps.
constexpr float kFloorTile = 8.0f;
constexpr const char* kStickSideKey = "OptPos_Left";

// Returns the built-in values when the scene has no data or when the data does not convert. A
// throw leaves before the assignment, so the result is never a mix of loaded and built-in values.
GameSettings LoadSettings() {
    GameSettings settings;
    if (auto data = engine::Resources::SceneData("Match")) {
        try {
            settings = engine::JsonSerializer::FromTree<GameSettings>(*data);
        } catch (const std::exception& e) {
            engine::Log::Error("scene data Match does not fit: {}; using the built-in values", e.what());
        }
    }
    return settings;
}

// Lays tiles from 12 units before the low end of each range until a tile starts at or past 12
// units beyond the high end. The last tile may overshoot: a range of -25 to 25 starts at -37 and
// needs 10 tiles, ending at 43 instead of 37.
engine::GameObject& BuildFloor(engine::Scene& scene, glm::vec2 rangeX, glm::vec2 rangeY) {
    engine::GameObject& floor = scene.CreateObject("Floor");
    const float margin = 12.0f;  // the view reaches past the walls
    for (float x = rangeX.x - margin; x < rangeX.y + margin; x += kFloorTile) {
        for (float y = rangeY.x - margin; y < rangeY.y + margin; y += kFloorTile) {
            engine::GameObject& tile = scene.CreateObject("tile", &floor);
            // The loop counts low corners, while the sprite is placed by its centre, hence the
            // half tile.
            tile.transform().SetPosition({x + kFloorTile / 2, y + kFloorTile / 2, 0});
            auto& r = tile.AddComponent<engine::SpriteRenderer>();
            r.sprite = engine::SpriteAssets::Get("Arena/floor");
            r.size = glm::vec2(kFloorTile, kFloorTile);
            r.sortingOrder = CharacterTemplates::kFloorOrder;
        }
    }
    return floor;
}

// Draws a wall as a grid of blocks of about its thickness (at most 2 units).
void DrawBlocks(engine::Scene& scene, engine::GameObject& wall, glm::vec2 size,
                const char* image = "Arena/wall") {
    // The shorter side sets the block size and is then a divisor, so both sides must be above
    // zero. For a 3 by 5 rock, block is 2, giving 2 columns and 3 rows.
    const float block = std::min(2.0f, std::min(size.x, size.y));
    const int cols = std::max(1, static_cast<int>(std::ceil(size.x / block)));
    const int rows = std::max(1, static_cast<int>(std::ceil(size.y / block)));
    // Stretches the cells to fill the size exactly, so the drawing ends where the collider does.
    // The 3 by 5 rock gets cells of 1.5 by about 1.67 instead of 2 by 2.
    const glm::vec2 cell{size.x / static_cast<float>(cols), size.y / static_cast<float>(rows)};
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            engine::GameObject& piece = scene.CreateObject("block", &wall);
            // Cell centres measured from the middle of the wall: with a width of 3 and two columns
            // they lie at -0.75 and 0.75.
            piece.transform().SetLocalPosition({-size.x / 2 + cell.x * (static_cast<float>(c) + 0.5f),
                                                -size.y / 2 + cell.y * (static_cast<float>(r) + 0.5f), 0.0f});
            auto& sprite = piece.AddComponent<engine::SpriteRenderer>();
            sprite.sprite = engine::SpriteAssets::Get(image);
            sprite.size = cell;
            sprite.sortingOrder = CharacterTemplates::kWallOrder;
        }
    }
}

// Makes a solid wall, unlike the trigger in BuildWallArea. No position is set here, so the wall
// starts at its parent's origin; the caller passes it on to GameManager through Walls.
engine::GameObject& BuildWall(engine::Scene& scene, engine::GameObject& parent, const char* name,
                              glm::vec2 size) {
    engine::GameObject& wall = scene.CreateObject(name, &parent);
    wall.SetTag("Block");
    wall.SetLayer(engine::LayerMask::NameToLayer("Wall"));
    wall.AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Static);
    wall.AddComponent<engine::BoxCollider2D>(size);
    DrawBlocks(scene, wall, size);
    return wall;
}

// An obstacle: a trigger the characters are pushed out of by its nearest edge.
engine::GameObject& BuildWallArea(engine::Scene& scene, engine::GameObject& parent, glm::vec4 area) {
    engine::GameObject& wall = scene.CreateObject("wall_area", &parent);
    wall.SetTag("wall_area");
    wall.SetLayer(engine::LayerMask::NameToLayer("Wall"));
    // An area holds the centre in its first two values and the width and height in the last two.
    wall.transform().SetLocalPosition({area[0], area[1], 0.0f});
    wall.AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Static);
    wall.AddComponent<engine::BoxCollider2D>(glm::vec2(area[2], area[3])).SetIsTrigger(true);
    // A raised slab of rock with its shadow on the grass, so it reads as something to walk around.
    engine::GameObject& shadow = scene.CreateObject("shadow", &wall);
    shadow.transform().SetLocalPosition({0.3f, -0.35f, 0.0f});
    auto& shade = shadow.AddComponent<engine::SpriteRenderer>();
    shade.sprite = engine::SpriteAssets::Get("Arena/shadow");
    // The slight enlargement and the offset together leave the shadow showing on two sides only.
    // For a 4 by 3 rock it sticks out 0.4 on the right and 0.45 below, while its left and top
    // edges stay hidden behind the blocks.
    shade.size = glm::vec2(area[2], area[3]) + glm::vec2(0.2f);
    shade.color = engine::Color{0.0f, 0.0f, 0.0f, 0.32f};
    // One step below the blocks, which would otherwise be darkened by it.
    shade.sortingOrder = CharacterTemplates::kWallOrder - 1;
    DrawBlocks(scene, wall, {area[2], area[3]}, "Arena/obstacle");
    return wall;
}

// The touch aim pad over the lower part of the side opposite the stick (its anchor is placed from the
// stored control side when it starts and whenever it shows again).
void BuildAimPad(engine::Scene& scene, engine::GameObject& canvas, GameManager& gameManager) {
    engine::RectTransform& band = engine::RectTransform::Create(scene, "FireAirArea", &canvas);
    band.anchorMin = {0.0f, 0.0f};
    band.anchorMax = {1.0f, 0.6f};
    band.sizeDelta = {0.0f, 0.0f};
    engine::RectTransform& anchor = engine::RectTransform::Create(scene, "ariTransform", &band.gameObject());
    // Both horizontal anchors are equal, so sizeDelta gives the strip a fixed width, while the
    // vertical anchors stretch it to the full height of the band.
    anchor.anchorMin = {0.5f, 0.0f};
    anchor.anchorMax = {0.5f, 1.0f};
    anchor.sizeDelta = {2.0f * FireAirCtrl::kSideOffset, 0.0f};
    // With alpha 0 the strip itself is invisible and the player sees just the ring.
    anchor.gameObject().AddComponent<engine::Image>().color = engine::Color{0, 0, 0, 0};
    engine::RectTransform& ring = engine::RectTransform::Create(scene, "bg", &anchor.gameObject());
    ring.sizeDelta = {300.0f, 300.0f};
    ring.gameObject().AddComponent<engine::Image>().sprite = engine::SpriteAssets::Get("UI/aim_pad_base");
    auto& pad = anchor.gameObject().AddComponent<FireAirCtrl>(gameManager);
    pad.bgImg = &ring;
    pad.ariTransform = &anchor;
}

// The on-screen stick over the lower left of the screen and the aim pad opposite, shown while a match
// runs.
engine::RectTransform& BuildControls(engine::Scene& scene, GameManager& gameManager) {
    engine::Canvas& canvas = engine::Canvas::Create(scene, "Controls", 10);
    engine::RectTransform& area = engine::RectTransform::Create(scene, "JoystickArea", &canvas.gameObject());
    // These are starting values. The state handler in BuildGameScene rewrites the horizontal
    // anchors from the stored side, so a change to the height here must be repeated there.
    area.anchorMin = {0.0f, 0.0f};
    area.anchorMax = {0.5f, 0.6f};
    area.sizeDelta = {0.0f, 0.0f};
    area.gameObject().AddComponent<engine::Image>().color = engine::Color{0, 0, 0, 0};
    engine::RectTransform& base = engine::RectTransform::Create(scene, "bg", &area.gameObject());
    base.sizeDelta = {320.0f, 320.0f};
    base.gameObject().AddComponent<engine::Image>().sprite = engine::SpriteAssets::Get("UI/joystick_base");
    engine::RectTransform& knob = engine::RectTransform::Create(scene, "knob", &base.gameObject());
    knob.sizeDelta = {150.0f, 150.0f};
    knob.gameObject().AddComponent<engine::Image>().sprite = engine::SpriteAssets::Get("UI/joystick_knob");
    auto& stick = area.gameObject().AddComponent<VirtualJoystick>();
    stick.bgImg = &base;
    stick.jsImg = &knob;
    BuildAimPad(scene, canvas.gameObject(), gameManager);
    // Hidden from the start; the state handler shows the canvas when a match begins.
    canvas.gameObject().SetActive(false);
    return area;
}

}  // namespace

GameSceneObjects BuildGameScene(engine::Scene& scene, GameContext& context, const GameSceneOptions& options) {
    const GameSettings settings = LoadSettings();
    const glm::vec2 rangeX = settings.areaRangeX;
    const glm::vec2 rangeY = settings.areaRangeY;

    engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera2D>();
    camera.SetOrthographicSize(settings.baseCameraOrthographicSize);
    camera.backgroundColor = engine::Color{0.29f, 0.5f, 0.27f, 1.0f};

    // The floor and the fixed rocks never move: drawn as one image (the outer walls move as the arena
    // shrinks, so they draw themselves).
    auto& bake = scene.CreateObject("FloorImage").AddComponent<engine::SpriteBake2D>();
    // The whole image sorts at floor level, baked rocks included, so whatever has a higher order
    // is drawn over them.
    bake.sortingOrder = CharacterTemplates::kFloorOrder;
    bake.AddRoot(BuildFloor(scene, rangeX, rangeY));
    engine::GameObject& walls = scene.CreateObject("Walls");
    const float t = settings.wallThickness;
    // Both lengths include the wall thickness at each end, so the walls overlap at the corners and
    // leave no hole. A range of -20 to 20 with thickness 2 gives 44.
    const float width = rangeX.y - rangeX.x + 2 * t;
    const float height = rangeY.y - rangeY.x + 2 * t;
    for (const auto& area : settings.wallAreas)
        bake.AddRoot(BuildWallArea(scene, walls, area));
    std::vector<engine::GameObject*> wallObjects{
        &BuildWall(scene, walls, "WallLeft", {t, height}), &BuildWall(scene, walls, "WallRight", {t, height}),
        &BuildWall(scene, walls, "WallBottom", {width, t}), &BuildWall(scene, walls, "WallTop", {width, t})};

    engine::GameObject& players = scene.CreateObject("Players");
    engine::GameObject& knives = scene.CreateObject("Knives");
    // The template must put a PlayerController on the character, since the result is dereferenced
    // at once.
    PlayerController& human =
        *CharacterTemplates::BuildCharacter(scene, settings.character).GetComponent<PlayerController>();
    human.gameObject().SetParent(&players, false);

    engine::GameObject& controller = scene.CreateObject("GameManager");
    controller.AddComponent<GameDataPotint>();
    controller.AddComponent<UpdateManager>();
    auto& gm = controller.AddComponent<GameManager>(settings, &context);
    gm.playerInGame = &human;
    gm.playersParent = &players;
    gm.knivesParent = &knives;
    gm.virtualCamera = &camera;
    for (engine::GameObject* w : wallObjects)
        gm.Walls.emplace_back(w);
    gm.skinTemplates = CharacterTemplates::SkinTemplates(settings);
    gm.weaponTemplates = CharacterTemplates::WeaponTemplates(settings);
    // The template is called after this function has returned, so it captures its own copy instead
    // of a reference to the local settings. Later characters are built from the same values as the
    // human's.
    const CharacterSettings character = settings.character;
    gm.playerTemplate = [character](engine::Scene& s) -> engine::GameObject& {
        return CharacterTemplates::BuildCharacter(s, character);
    };
    // The on-screen stick shows while a match runs.
    engine::RectTransform& stickArea = BuildControls(scene, gm);
    engine::GameObject& controls = *stickArea.gameObject().parent();
    // Held weakly because the handler can be called after these objects are gone. Without the
    // canvas it does nothing; without the area it skips only the placing.
    const engine::WeakRef<engine::GameObject> stick = &controls;
    const engine::WeakRef<engine::RectTransform> area = &stickArea;
    context.events.stateChanged.Subscribe(controls, [stick, area](const StateChangeEvent& e) {
        engine::GameObject* c = stick.Get();
        if (!c)
            return;
        // The stick takes the lower half of the screen's side the player chose ("OptPos_Left", 1 =
        // left); the interface's fire and speed buttons take the other side.
        if (engine::RectTransform* a = area.Get()) {
            // Read anew at each state change, so a changed option applies from the next one. A
            // missing value counts as left, and a stored value other than 1 as right.
            const bool left = engine::PlayerPrefs::GetInt(kStickSideKey, 1) == 1;
            a->anchorMin = {left ? 0.0f : 0.5f, 0.0f};
            a->anchorMax = {left ? 0.5f : 1.0f, 0.6f};
        }
        // Comes after the anchors are set, so the stick is already on the chosen side when it
        // appears.
        c->SetActive(e.state == GameState::Game);
    });
    scene.CreateObject("HumanControls").AddComponent<HumanControls>(gm);
    PauseScreen::Build(scene, context);
    Menu::Build(scene, gm);
    BuildOwnAds(scene, context);
    Leaderboard::Build(scene, context);
    Progression::Build(scene, gm);
    Shop::Build(scene, gm);
    Rewards::Build(scene, gm);
    Ads::Build(scene, gm);
    Countries::Build(scene, context);
    if (options.analytics)
        Analytics::Build(scene, context, engine::DataFolder::Get());
    GameServicesPanel::Build(scene, context);
    FxManager::Build(scene, context);
    InGameUIManager& hud = InGameUIManager::Build(scene, context);
    // The arena's tint lies on the floor and under the rocks: in the image while the arena keeps its
    // size (the image is made anew after a shrink).
    if (engine::OutlinedRect2D* tint = hud.MapSpriteRenderer.Get())
        bake.AddRoot(tint->gameObject());
    Bots::Build(gm);
    if (options.foodField)
        FoodField::Build(scene, gm);
    CameraRig::Build(scene, gm);
    // The controller is a component of an object in the scene, so the pointer is good only as long
    // as that object lives.
    return {&gm};
}

}  // namespace app
