// PlayerController: hearts and the kill streak.

#include "engine/core/GameObject.h"
#include "match/AttributesManager.h"
#include "match/GameManager.h"
#include "match/PlayerController.h"
#include "shell/Singleton.h"

#include <algorithm>

namespace {
// Upper bound on a bot's hearts; the human's bound is read from AttributesManager instead.
constexpr int kBotHealthCap = 4;
}

int PlayerController::HeartSlots() const {
    const engine::GameObject* hearts = parts.hearts.Get();
    return hearts ? static_cast<int>(hearts->childCount()) : 0;
}

// Caps only from above: zero and negative values are stored as they are. The icons are not redrawn
// here, so a visible change needs CheckHealth afterwards.
void PlayerController::SetCurrentHealth(int value) {
    const int cap =
        playerType == PlayerType::AI ? kBotHealthCap : Singleton<AttributesManager>::Instance().HealthCap();
    _currentHealth = std::min(value, cap);
}

void PlayerController::CheckHealth() {
    engine::GameObject* hearts = parts.hearts.Get();
    if (!hearts)
        return;
    // Icon i shows while i is below the health: with 2 hearts and 4 slots, icons 0 and 1 are on, 2
    // and 3 off.
    for (std::size_t i = 0; i < hearts->childCount(); ++i) {
        hearts->GetChild(i)->SetActive(static_cast<int>(i) < _currentHealth);
    }
}

void PlayerController::IncreaseHealth() {
    const int slots = HeartSlots();
    if (_currentHealth >= slots) {
        _currentHealth = slots;  // already full: the icons stay as they are
        return;
    }
    // SetCurrentHealth applies its own cap too, so a bot at 4 stays at 4 even with a fifth slot.
    SetCurrentHealth(_currentHealth + 1);
    CheckHealth();
}

void PlayerController::SetContinuKillCount(int value) {
    contineKillCount = value;
    if (playerType != PlayerType::Player || value < 1)
        return;
    GameManager* gm = GameManager::instance();
    if (!gm || gm->killSounds.empty())
        return;
    const std::size_t last = gm->killSounds.size() - 1;
    // Streak 1 plays sound 0, and streaks past the list repeat the last one: with 5 sounds, a
    // streak of 8 plays index 4. The early returns keep both subtractions from wrapping below
    // zero.
    gm->PlaySound(gm->killSounds[std::min(static_cast<std::size_t>(value - 1), last)]);
}
