#pragma once
// The profile's real store with the progression managers reset around each test, and helpers to
// pin the local date.

#include "engine/core/Clock.h"
#include "profile/ProfileFixture.h"
#include "progression/CheckINManager.h"
#include "progression/Daily7SignManager.h"
#include "progression/TaskManager.h"

namespace progressiontest {

class ProgressionFixture : public profiletest::ProfileFixture {
  protected:
    void SetUp() override {
        ResetManagers();
        ProfileFixture::SetUp();
    }
    void TearDown() override {
        ProfileFixture::TearDown();
        ResetManagers();
    }
    /// A new run over the same settings file.
    void NewRun() {
        Restart();
        ResetManagers();
    }
    static void ResetManagers() {
        TaskManager::ResetForTests();
        Daily7SignManager::ResetForTests();
        CheckINManager::ResetForTests();
        CheckINManager::actOnTotalCheckInDayChange.Clear();
        CheckINManager::actOnCheckIn.Clear();
    }
    static void At(int year, int month, int day, int hour = 12, int minute = 0) {
        engine::Clock::SetLocal(
            engine::DateTime(year, month, day, hour, minute, 0, engine::DateTimeKind::Local));
    }
    static int Coins() { return Zanth::UserData::Instance().SelfData().CoinCount; }
    static int Diamonds() { return Zanth::UserData::Instance().SelfData().DaimondCount; }
};

}  // namespace progressiontest
