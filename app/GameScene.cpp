#include "app/GameScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/JsonSerializer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera2D.h"
#include "engine/render/SpriteAssets.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "match/CharacterTemplates.h"
#include "match/GameDataPotint.h"
#include "match/GameManager.h"
#include "match/PlayerController.h"
#include "shell/UpdateManager.h"

#include <cmath>

namespace app {
namespace {

constexpr float kFloorTile = 8.0f;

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

void BuildFloor(engine::Scene& scene, glm::vec2 rangeX, glm::vec2 rangeY) {
    engine::GameObject& floor = scene.CreateObject("Floor");
    const float margin = 12.0f;  // the view reaches past the walls
    for (float x = rangeX.x - margin; x < rangeX.y + margin; x += kFloorTile) {
        for (float y = rangeY.x - margin; y < rangeY.y + margin; y += kFloorTile) {
            engine::GameObject& tile = scene.CreateObject("tile", &floor);
            tile.transform().SetPosition({x + kFloorTile / 2, y + kFloorTile / 2, 0});
            auto& r = tile.AddComponent<engine::SpriteRenderer>();
            r.sprite = engine::SpriteAssets::Get("Arena/floor");
            r.size = glm::vec2(kFloorTile, kFloorTile);
            r.sortingOrder = CharacterTemplates::kFloorOrder;
        }
    }
}

engine::GameObject& BuildWall(engine::Scene& scene, engine::GameObject& parent, const char* name,
                              glm::vec2 size) {
    engine::GameObject& wall = scene.CreateObject(name, &parent);
    wall.SetTag("Block");
    wall.SetLayer(engine::LayerMask::NameToLayer("Wall"));
    wall.AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Static);
    wall.AddComponent<engine::BoxCollider2D>(size);
    // The wall is drawn as a row of blocks along its length.
    const bool horizontal = size.x > size.y;
    const float length = horizontal ? size.x : size.y;
    const float thick = horizontal ? size.y : size.x;
    const int blocks = static_cast<int>(std::ceil(length / thick));
    for (int i = 0; i < blocks; ++i) {
        engine::GameObject& block = scene.CreateObject("block", &wall);
        const float along = -length / 2 + thick * (static_cast<float>(i) + 0.5f);
        block.transform().SetLocalPosition(horizontal ? glm::vec3(along, 0, 0) : glm::vec3(0, along, 0));
        auto& r = block.AddComponent<engine::SpriteRenderer>();
        r.sprite = engine::SpriteAssets::Get("Arena/wall");
        r.size = glm::vec2(thick, thick);
        r.sortingOrder = CharacterTemplates::kWallOrder;
    }
    return wall;
}

}  // namespace

GameSceneObjects BuildGameScene(engine::Scene& scene) {
    const GameSettings settings = LoadSettings();
    const glm::vec2 rangeX{settings.areaRangeX.size() > 1 ? settings.areaRangeX[0] : -30.0f,
                           settings.areaRangeX.size() > 1 ? settings.areaRangeX[1] : 30.0f};
    const glm::vec2 rangeY{settings.areaRangeY.size() > 1 ? settings.areaRangeY[0] : -30.0f,
                           settings.areaRangeY.size() > 1 ? settings.areaRangeY[1] : 30.0f};

    engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera2D>();
    camera.SetOrthographicSize(settings.baseCameraOrthographicSize);
    camera.backgroundColor = engine::Color{0.29f, 0.5f, 0.27f, 1.0f};

    BuildFloor(scene, rangeX, rangeY);
    engine::GameObject& walls = scene.CreateObject("Walls");
    const float t = settings.wallThickness;
    const float width = rangeX.y - rangeX.x + 2 * t;
    const float height = rangeY.y - rangeY.x + 2 * t;
    std::vector<engine::GameObject*> wallObjects{
        &BuildWall(scene, walls, "WallLeft", {t, height}), &BuildWall(scene, walls, "WallRight", {t, height}),
        &BuildWall(scene, walls, "WallBottom", {width, t}), &BuildWall(scene, walls, "WallTop", {width, t})};

    engine::GameObject& players = scene.CreateObject("Players");
    engine::GameObject& knives = scene.CreateObject("Knives");
    PlayerController& human =
        *CharacterTemplates::BuildCharacter(scene, settings.character).GetComponent<PlayerController>();
    human.gameObject().SetParent(&players, false);

    engine::GameObject& controller = scene.CreateObject("GameManager");
    controller.AddComponent<GameDataPotint>();
    controller.AddComponent<UpdateManager>();
    auto& gm = controller.AddComponent<GameManager>(settings);
    gm.playerInGame = &human;
    gm.playersParent = &players;
    gm.knivesParent = &knives;
    gm.virtualCamera = &camera;
    for (engine::GameObject* w : wallObjects)
        gm.Walls.emplace_back(w);
    gm.skinTemplates = CharacterTemplates::SkinTemplates(settings);
    gm.weaponTemplates = CharacterTemplates::WeaponTemplates(settings);
    const CharacterSettings character = settings.character;
    gm.playerTemplate = [character](engine::Scene& s) -> engine::GameObject& {
        return CharacterTemplates::BuildCharacter(s, character);
    };
    return {&gm};
}

}  // namespace app
