// GameManager: the connectivity probe and what a lost connection or a long absence does to a match.

#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestPump.h"
#include "engine/platform/Network.h"
#include "match/GameManager.h"

namespace {

constexpr float kProbePeriod = 6.0f;
constexpr float kRecheckDelay = 7.0f;
constexpr double kAwayLimitSeconds = 8.0;

bool IsLoopback(const std::string& address) {
    return address.rfind("http://127.", 0) == 0 || address.rfind("http://localhost", 0) == 0 ||
           address.rfind("http://[::1]", 0) == 0;
}

}  // namespace

engine::Routine GameManager::CheckNet() {
    for (;;) {
        // The request lives until the end of the round, after the pause: then it is released.
        std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
        engine::WebRequestPump::Default().Send(request);
        auto answered = [request] { return request->IsDone(); };
        co_await engine::WaitUntil(answered);
        isNetWork = !request->text().empty();
        co_await engine::WaitSeconds{kProbePeriod};
    }
}

bool GameManager::CheckInternetConnection() const {
    // With the service embedded on this machine, the loopback answer is the network.
    const bool device = engine::Network::Reachability() || IsLoopback(url);
    return device && isNetWork;
}

void GameManager::CheckInternetConnectionInGame() {
    if (!CheckInternetConnection())
        Invoke("FailedConnectionEndGame", kRecheckDelay, [this] { FailedConnectionEndGame(); });
}

void GameManager::FailedConnectionEndGame() {
    if (!CheckInternetConnection())
        ConnectionLost();
}

void GameManager::ConnectionLost() {
    PlayerController* human = Human();
    // A human dead and waiting to respawn leaves too: the leave then ends that death, once.
    if (human && (human->gameObject().activeInHierarchy() || human->isDeath) &&
        _gameState == GameState::Game) {
        human->TakingDamage(nullptr, 1);
    }
}

void GameManager::OnApplicationFocus(bool focused) {
    const double now = engine::Time::RealtimeSinceStartup();
    if (!focused) {
        lastPauseTime = now;
        return;
    }
    if (now - lastPauseTime > kAwayLimitSeconds)
        ConnectionLost();
}
