// The progression panels inside the program's own session over the shipped assets: the calendar
// opens by itself once per date and run and pays a check-in, a finished free-for-all lights the task
// dot and a claim pays, and signing pays and clears the sign-in dot.

#include "app/SessionFixture.h"
#include "engine/ui/Text.h"

#include "common/GameContext.h"
#include "engine/core/Clock.h"
#include "engine/ui/Button.h"
#include "menu/MenuUIManager.h"
#include "net/CustomAnalytics.h"
#include "progression/CheckCheckIn.h"
#include "progression/CheckINManager.h"
#include "progression/CheckINPanel.h"
#include "progression/Daily7Sign.h"
#include "progression/Daily7SignManager.h"
#include "progression/TaskManager.h"
#include "progression/TaskPanel.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The date is pinned at a zero UTC offset, so the day that is due does not depend on when the
// tests run. The managers outlive a session, so they are reset around each test and between runs.
class ProgressionSessionTest : public testsupport::SessionFixture {
  protected:
    // The date is set before NewSession, so start-up already sees 22 December, and options is
    // changed after the base set-up but before the session is built from it.
    void SetUp() override {
        Reset();
        engine::Clock::SetUtcOffset(0);
        engine::Clock::SetLocal(engine::DateTime(2026, 12, 22, 10, 0, 0, engine::DateTimeKind::Local));
        SessionFixture::SetUp();
        options.start.reset();  // open on the menu
        NewSession();
    }
    void TearDown() override {
        SessionFixture::TearDown();
        Reset();
        engine::Clock::Reset();
    }
    static void Reset() {
        TaskManager::ResetForTests();
        Daily7SignManager::ResetForTests();
        CheckINManager::ResetForTests();
        CheckCheckIn::isHadShow = false;
    }
    /// A later run over the same settings file.
    void NewSession() {
        // The old session is destroyed before the user data and managers are reset, and the new
        // one is built last, so it starts from what the settings file holds.
        session.reset();
        Zanth::UserData::ResetForTests();
        Reset();
        session = std::make_unique<app::Session>(options, nullptr, glm::ivec2(1280, 720));
    }
    static MenuUIManager& Menu() { return *MenuUIManager::instance(); }
    static bool Open(const engine::WeakRef<engine::GameObject>& panel) {
        return panel.Get() && panel.Get()->activeSelf();
    }
    // Gives null when the slot or the picture under it is missing, so tests assert on the result
    // first.
    static engine::GameObject* Dot(const char* slot) {
        engine::GameObject* root = Menu().gameObject().Find(slot);
        return root ? root->Find("redPoint/picture") : nullptr;
    }
    static int Coins() { return Zanth::UserData::Instance().SelfData().CoinCount; }
};

TEST_F(ProgressionSessionTest, TheCalendarOpensOncePerDateAndRunAndPaysACheckIn) {
    Frames(30);
    EXPECT_FALSE(Open(Menu().checkInPanel));  // it waits a second
    Frames(60);
    ASSERT_TRUE(Open(Menu().checkInPanel));
    CheckINPanel* panel = Menu().checkInPanel.Get()->GetComponent<CheckINPanel>();
    ASSERT_NE(panel, nullptr);
    // Taken once the calendar is open, so the difference is the check-in's pay alone.
    const int coins = Coins();
    panel->btnCheckIn.Get()->onClick.Raise();
    EXPECT_EQ(Coins(), coins + CheckINManager::Instance().FindDay(1)->RewardKeyPoints);
    EXPECT_FALSE(panel->btnCheckIn.Get()->interactable);
    EXPECT_FALSE(panel->btnDouble.Get()->gameObject().activeSelf());     // no videos: no double
    EXPECT_TRUE(panel->allItems[0].Get()->GotMask.Get()->activeSelf());  // done days dimmed
    EXPECT_FALSE(panel->allItems[0].Get()->selectEdge.Get()->activeSelf());
    EXPECT_FALSE(panel->allItems[1].Get()->GotMask.Get()->activeSelf());

    // NewSession clears isHadShow, so that flag cannot be what keeps the calendar shut; the stored
    // check-in does. The 120 frames go past the 90 in which it opened before, so shut does not
    // just mean late.
    NewSession();  // the same date: not again, and nothing is due
    Frames(120);
    EXPECT_FALSE(Open(Menu().checkInPanel));
    engine::Clock::SetLocal(engine::DateTime(2026, 12, 23, 10, 0, 0, engine::DateTimeKind::Local));
    NewSession();
    Frames(120);
    EXPECT_TRUE(Open(Menu().checkInPanel));
    // The total includes the day now due: one paid on the 22nd and one waiting on the 23rd.
    // FindDay counts from 1 but allItems from 0, so day 2 is allItems[1].
    EXPECT_EQ(CheckINManager::Instance().CheckTotalDayOfCheckIN(), 2);
    panel = Menu().checkInPanel.Get()->GetComponent<CheckINPanel>();
    EXPECT_TRUE(panel->allItems[1].Get()->selectEdge.Get()->activeSelf());  // today's frame
    EXPECT_TRUE(panel->btnCheckIn.Get()->interactable);
}

TEST_F(ProgressionSessionTest, AFinishedFreeForAllLightsTheTaskDotAndAClaimPays) {
    Frames(5);
    engine::GameObject* dot = Dot("taskBtnRoot");
    ASSERT_NE(dot, nullptr);
    EXPECT_FALSE(dot->activeSelf());
    GameContext& ctx = session->gameManager()->context();
    // The third value comes back below as the kill count. The team match brings 40, well past the
    // goal of 10, so a dark dot shows that the mode was refused and not the number.
    ctx.events.matchOver.Raise(MatchOverEvent{GameMode::Teams, 1, 40, 0});
    EXPECT_FALSE(dot->activeSelf());  // team matches do not count
    ctx.events.matchOver.Raise(MatchOverEvent{GameMode::FFA, 0, 12, 0});
    EXPECT_TRUE(dot->activeSelf());
    Menu().ClickTaskPanelState(true);
    Frames(60);
    TaskPanel* panel = Menu().taskPanel.Get()->GetComponent<TaskPanel>();
    ASSERT_NE(panel, nullptr);
    TaskLineCtrl* kills = nullptr;
    for (TaskLineCtrl* line : Menu().taskPanel.Get()->GetComponentsInChildren<TaskLineCtrl>())
        if (line->TaskType == TaskType::KillAmount)
            kills = line;
    ASSERT_NE(kills, nullptr);
    EXPECT_EQ(kills->textProgressRate.Get()->text, "12/10");
    const int coins = Coins();
    kills->btnGetReward.Get()->onClick.Raise();
    kills->btnGetReward.Get()->onClick.Raise();  // a second press before anything refreshes
    EXPECT_EQ(Coins(), coins + 100);
    EXPECT_TRUE(panel->TaskGetTips.Get()->activeSelf());
    EXPECT_FALSE(dot->activeSelf());
    // The claim moves the task to its next goal and keeps the kills: 12 met 10 but falls short of
    // 30, so the dot stays out.
    panel->OnClickGetPanelClose();
    Frames(40);
    EXPECT_EQ(kills->textProgressRate.Get()->text, "12/30");
}

TEST_F(ProgressionSessionTest, SigningPaysAndClearsItsDot) {
    Frames(5);
    engine::GameObject* dot = Dot("signBtnRoot");
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->activeSelf());
    Menu().ClickSignPanelState(true);
    Frames(60);
    Daily7Sign* panel = Menu().signPanel.Get()->GetComponent<Daily7Sign>();
    ASSERT_NE(panel, nullptr);
    const int coins = Coins();
    panel->btnSign.Get()->onClick.Raise();
    // The pay is not one fixed sum; anything from 100 to 199, both ends included, is accepted.
    EXPECT_GE(Coins(), coins + 100);
    EXPECT_LE(Coins(), coins + 199);
    EXPECT_FALSE(dot->activeSelf());
    EXPECT_FALSE(panel->btnSign.Get()->interactable);
}

// The weekday follows from the date pinned in SetUp: 22 December 2026 is a Tuesday, so moving that
// date changes the expected record.
TEST_F(ProgressionSessionTest, TheSignInRecordCarriesTheWeekdayTheTotalAndTheLoginDay) {
    Frames(5);
    Menu().ClickSignPanelState(true);
    Frames(60);
    Menu().signPanel.Get()->GetComponent<Daily7Sign>()->btnSign.Get()->onClick.Raise();
    Frames(2);
    std::ifstream in(data.Path() / CustomAnalytics::kFileName);
    std::vector<nlohmann::json> checkIns;
    for (std::string line; std::getline(in, line);) {
        const auto record = nlohmann::json::parse(line);
        if (record.value("event", "") == "Check_In")
            checkIns.push_back(record);
    }
    // Stops the test before checkIns[0] is read from an empty list, which is also what an unopened
    // file would give.
    ASSERT_EQ(checkIns.size(), 1u);
    // The first run's login day, as the application controller counts it.
    EXPECT_EQ(checkIns[0]["attributes"],
              (nlohmann::json{{"day", "1"}, {"day_of_week", "Tuesday"}, {"total_sign", "1"}}));
}

}  // namespace
