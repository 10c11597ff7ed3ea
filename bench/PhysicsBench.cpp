// Physics step and query costs for an arena-sized scene: a field of static food triggers, a handful of
// characters with a ring of kinematic weapon triggers each, all moving every step.

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

// The scene comes before the loop because the loop's initializer takes it. Body pointers in
// characters are borrowed from components on scene objects, so they are usable only while those
// objects live.
struct Arena {
    Scene scene;
    FrameLoop loop{scene};
    std::unique_ptr<PhysicsWorld2D> world;
    std::vector<Rigidbody2D*> characters;

    Arena(int food, int characterCount) {
        Time::Reset();
        world = std::make_unique<PhysicsWorld2D>(scene, &loop);
        for (int i = 0; i < food; ++i) {
            GameObject& pellet = scene.CreateObject("Food");
            // Pellets fill rows of 40, one unit apart: pellet 85 lands at column 5, row 2, so
            // (-15, -18). With 200 pellets only y -20 to -16 is filled, away from the characters
            // at y 0; 1600 fills the whole square up to 19.
            const float x = static_cast<float>(i % 40) - 20.0f;
            const float y = static_cast<float>(i / 40) - 20.0f;
            pellet.transform().SetPosition({x, y, 0});
            pellet.AddComponent<CircleCollider2D>(0.2f).SetIsTrigger(true);
        }
        for (int c = 0; c < characterCount; ++c) {
            GameObject& character = scene.CreateObject("Player");
            character.transform().SetPosition({static_cast<float>(c) * 3.0f - 10.0f, 0, 0});
            auto& body = character.AddComponent<Rigidbody2D>();
            body.SetFreezeRotation(true);
            character.AddComponent<BoxCollider2D>(glm::vec2(1, 1));
            for (int k = 0; k < 8; ++k) {
                GameObject& knife = scene.CreateObject("Knife", &character);
                // 0.785 is close to an eighth of a turn, so eight knives ring the character at
                // radius 1.
                const float a = static_cast<float>(k) * 0.785f;
                knife.transform().SetLocalPosition({std::cos(a), std::sin(a), 0});
                knife.AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
                knife.AddComponent<BoxCollider2D>(glm::vec2(0.2f, 0.6f)).SetIsTrigger(true);
            }
            characters.push_back(&body);
        }
    }
    // The world was given the scene and the loop, so it goes while both still exist.
    ~Arena() { world.reset(); }
};

void BM_FixedStep(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)), 8);
    int frame = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < arena.characters.size(); ++i) {
            // Headings turn 0.05 radians a frame, and neighbours differ by 0.35, so the characters
            // do not move in step. Speed stays 4.
            const float a = static_cast<float>(frame + static_cast<int>(i) * 7) * 0.05f;
            arena.characters[i]->SetVelocity({4.0f * std::cos(a), 4.0f * std::sin(a)});
        }
        arena.loop.Frame(0.02);
        ++frame;
    }
}
BENCHMARK(BM_FixedStep)->Arg(200)->Arg(1600);

void BM_OverlapCircleAll(benchmark::State& state) {
    Arena arena(1600, 8);
    // One frame runs before timing, keeping the loop's first-frame work out of the query figures.
    arena.loop.Frame(0.02);
    for (auto _ : state) {
        // The argument is the radius. With one pellet per unit square, radius 2 covers about 13
        // pellets and radius 8 about 200.
        benchmark::DoNotOptimize(Physics2D::OverlapCircleAll({0, 0}, static_cast<float>(state.range(0))));
    }
}
BENCHMARK(BM_OverlapCircleAll)->Arg(2)->Arg(8);

}  // namespace
