/*
 * Runs the game's connectivity check against a live local service and against an address where
 * none is expected, then reads the manager's online state. Both tests add the background work to
 * the loop before building the scene and step the loop by hand.
 */
#include "app/EmbeddedService.h"
#include "engine/core/BackgroundWork.h"
#include "match/MatchFixture.h"

#include <chrono>
#include <thread>

namespace {

class ConnectivityProbeTest : public testsupport::MatchFixture {};

TEST_F(ConnectivityProbeTest, TheProbeReachesTheEmbeddedService) {
    app::EmbeddedService embedded;
    const ServiceEndpoints endpoints = embedded.Resolve(app::AppSettings{}, data.Path());
    ASSERT_TRUE(embedded.Running());
    engine::BackgroundWork background;
    loop->AddSystem(background);
    engine::Random::InitState(1);
    gm = app::BuildGameScene(*scene, context(), app::GameSceneOptions{true, false}).gameManager;
    gm->url = endpoints.probe;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Ends as soon as the probe succeeds; the 10 s limit only matters on failure. The sleep gives
    // the request real time between steps.
    while (!gm->isNetWork && std::chrono::steady_clock::now() < deadline) {
        Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(gm->isNetWork);
    EXPECT_TRUE(gm->CheckInternetConnection());
    // The loop belongs to the fixture and outlives this local object, so it must let go of it
    // first.
    loop->RemoveSystem(background);
}

TEST_F(ConnectivityProbeTest, ADeadAddressLeavesTheGameOffline) {
    engine::BackgroundWork background;
    loop->AddSystem(background);
    engine::Random::InitState(1);
    gm = app::BuildGameScene(*scene, context(), app::GameSceneOptions{true, false}).gameManager;
    gm->url = "http://127.0.0.1:1/";
    for (int i = 0; i < 120; ++i) {
        Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(gm->isNetWork);
    EXPECT_FALSE(gm->CheckInternetConnection());
    loop->RemoveSystem(background);
}

}  // namespace
