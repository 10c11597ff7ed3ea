#pragma once
// A headless scene with a frame loop, fresh time and a fixed frame delta, for engine and game tests.

#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace testsupport {

class SceneFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Random::InitState(1);
        scene = std::make_unique<engine::Scene>();
        loop = std::make_unique<engine::FrameLoop>(*scene);
    }
    void TearDown() override {
        loop.reset();
        scene.reset();
        engine::Time::Reset();
    }
    /// Runs `frames` frames of `delta` real seconds each.
    void Step(int frames = 1, double delta = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i)
            loop->Frame(delta);
    }
    /// Runs frames until `seconds` of real time have passed.
    void StepSeconds(double seconds, double delta = 1.0 / 60.0) {
        Step(static_cast<int>(seconds / delta + 0.5), delta);
    }
    /// Frames until `done` holds (at most ten seconds of real time, for answers from other threads
    /// and the loopback service), then two more.
    template <class F>
    void RunUntil(F done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Step(2);
    }

    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::FrameLoop> loop;
};

/// A scene fixture with one object carrying a bare component, to schedule calls and routines on.
class HostFixture : public SceneFixture {
  protected:
    class Host : public engine::Component {};

    void SetUp() override {
        SceneFixture::SetUp();
        object = &scene->CreateObject("host");
        host = &object->AddComponent<Host>();
    }
    engine::GameObject* object = nullptr;
    Host* host = nullptr;
};

}  // namespace testsupport
