/*
 * Keeps a button's pulse in step with CheckINManager and opens the calendar once after a delay.
 * Refresh stores whether a check-in is due, Update animates from that flag, and actOnCheckIn
 * triggers Refresh while the component is enabled.
 */
#include "progression/CheckCheckIn.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "menu/MenuUIManager.h"
#include "progression/CheckINManager.h"

#include <cmath>

void CheckCheckIn::OnEnable() {
    token_ = CheckINManager::actOnCheckIn.Subscribe(*this, [this] { Refresh(); });
    Refresh();
}

void CheckCheckIn::OnDisable() {
    CheckINManager::actOnCheckIn.Unsubscribe(token_);
}

void CheckCheckIn::Start() {
    if (isHadShow)
        return;
    // The wait ends with the button: a scheduled call belongs to its component.
    Invoke("autoOpen", kOpenDelaySeconds, [this] { OpenIfDue(); });
}

void CheckCheckIn::Refresh() {
    pulsing_ = CheckINManager::Instance().IsDue();
    // Update stops writing the scale once the flag is off, so without this reset the button would
    // stay frozen at some mid-pulse size.
    if (!pulsing_)
        transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

bool CheckCheckIn::OpenIfDue() {
    // Only over the menu itself: a match started meanwhile keeps the screen.
    if (isHadShow || !gameObject().activeInHierarchy() || !CheckINManager::Instance().IsDue())
        return false;
    const int today = engine::Clock::DayOfYear();
    // The default of -1 matches no day of the year, so a player without a stored value passes.
    if (engine::PlayerPrefs::GetInt(prefKey, -1) == today)
        return false;
    if (MenuUIManager* m = menu.Get())
        m->ClickCheckInPanelState(true);
    isHadShow = true;
    engine::PlayerPrefs::SetInt(prefKey, today);
    return true;
}

void CheckCheckIn::Update() {
    if (!pulsing_)
        return;
    // The scale swings between 0.92 and 1.08, about once a second (2π / 6).
    const float s = 1.0f + 0.08f * std::sin(static_cast<float>(engine::Time::UnscaledTime()) * 6.0f);
    transform().SetLocalScale({s, s, 1.0f});
}
