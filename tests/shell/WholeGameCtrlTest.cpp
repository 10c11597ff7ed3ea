// The application controller: one per run, the login-day counter over the stored first-run date,
// the pause callback; and the loading overlay's countdown.

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/locale/Localization.h"
#include "engine/resources/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "profile/Const.h"
#include "profile/LocalData.h"
#include "shell/AppInfo.h"
#include "shell/LoadingMask.h"
#include "shell/WholeGameCtrl.h"
#include "support/SceneFixture.h"
#include "support/TempFolder.h"

namespace {

// The controller, overlay callbacks, clock, preferences and resource root are all reached through
// static calls, so each test has to set them up and put them back.
class WholeGameCtrlTest : public testsupport::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Resources::SetRoot(RINGBLADE_TEST_ASSETS);
        // The database lies in this test's own temporary folder, so no first-run date is stored
        // yet.
        engine::PlayerPrefs::Open(data.Path() / "settings.db");
        WholeGameCtrl::ResetForTests();
        engine::Clock::SetUtcOffset(9 * 3600);
        // The same moment as first_, which makes a controller created without moving the clock
        // record exactly that date.
        engine::Clock::SetLocal(engine::DateTime(2026, 3, 1, 10, 0, 0, engine::DateTimeKind::Local));
    }
    void TearDown() override {
        WholeGameCtrl::ResetForTests();
        // Tests store lambdas that capture their locals by reference. These are dropped here so
        // that none can run once those locals are gone.
        LoadingMask::ListenLoadOver() = nullptr;
        LoadingMask::CallOnLoadOver() = nullptr;
        SceneFixture::TearDown();
        engine::PlayerPrefs::Close();
        engine::Clock::Reset();
        engine::Resources::SetRoot("assets");
    }
    /// A new program run: the in-memory counter starts again, the stored date stays.
    int RunAfterHours(double hours) {
        WholeGameCtrl::ResetForTests();
        // Hours count from first_, not from the previous call, and a negative value puts the clock
        // before the first run.
        engine::Clock::SetLocal(first_.AddSeconds(hours * 3600.0));
        return WholeGameCtrl::RecordeLoginDay();
    }

    testsupport::TempFolder data;
    engine::DateTime first_{2026, 3, 1, 10, 0, 0, engine::DateTimeKind::Local};
};

TEST_F(WholeGameCtrlTest, TheLoginDayCountsWholeDaysSinceTheFirstRun) {
    WholeGameCtrl& ctrl = WholeGameCtrl::Create(*scene);
    EXPECT_EQ(WholeGameCtrl::totalLoginDay(), 1) << "computed at creation";
    EXPECT_EQ(WholeGameCtrl::Instance(), &ctrl);
    const std::string stored = engine::PlayerPrefs::GetString("TotalLoginDay");
    EXPECT_EQ(stored, std::to_string(first_.ToBinary())) << "the binary date stamp in decimal text";
    // The day is the number of whole 24-hour periods plus one: 47 hours give 1 + 1 = 2, 48 give 3,
    // and 960 give 41. The hour of the day matters, not midnight: 23.9 hours reach the next
    // calendar date but still count as day 1.
    const struct {
        double hours;
        int day;
    } cases[] = {{0.01, 1}, {23.9, 1}, {30.0, 2}, {47.0, 2}, {48.0, 3}, {24.0 * 40, 41}};
    for (const auto& c : cases)
        EXPECT_EQ(RunAfterHours(c.hours), c.day) << c.hours << " hours";
    EXPECT_EQ(engine::PlayerPrefs::GetString("TotalLoginDay"), stored) << "the first run stays the first run";
}

TEST_F(WholeGameCtrlTest, AClockSetBackLeavesTheDayUnknownAndTheNextCallTriesAgain) {
    WholeGameCtrl::Create(*scene);
    EXPECT_EQ(RunAfterHours(-5.0), 0);
    EXPECT_EQ(WholeGameCtrl::RecordeLoginDay(), 0) << "still before the first run";
    // The clock is moved without ResetForTests, unlike in RunAfterHours. A result of 0 is
    // therefore not kept as the run's answer: the next call computes again, and 26 hours give day
    // 2.
    engine::Clock::SetLocal(first_.AddSeconds(26 * 3600.0));
    EXPECT_EQ(WholeGameCtrl::RecordeLoginDay(), 2) << "once the clock is right again";
    EXPECT_EQ(WholeGameCtrl::RecordeLoginDay(), 2);
}

TEST_F(WholeGameCtrlTest, TheGameKeepsTheStampThroughItsTypedStorage) {
    // As the session wires it: the prefixed key of the game's stored values.
    WholeGameCtrl::SetFirstRunStore(
        {[] {
             const auto text =
                 Zanth::Helper::LocalData::GetData<std::string>(Const::PrefKeys::TotalLoginDay, false);
             // The typed storage gives an empty string for a missing value, which has to become
             // nullopt to count as a first run.
             return text.empty() ? std::nullopt : std::optional<std::string>(text);
         },
         [](const std::string& text) {
             Zanth::Helper::LocalData::SaveData(Const::PrefKeys::TotalLoginDay, text, false);
         }});
    WholeGameCtrl::Create(*scene);
    const std::string key = Zanth::Helper::LocalData::GetLocalDataKey(Const::PrefKeys::TotalLoginDay);
    // This storage writes strings with quotes around them, under its own key. The plain key must
    // stay unused, or there would be two stamps.
    EXPECT_EQ(engine::PlayerPrefs::GetString(key), "\"" + std::to_string(first_.ToBinary()) + "\"");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("TotalLoginDay"));
}

TEST_F(WholeGameCtrlTest, AStampThatIsNotADateIsKeptAndLogged) {
    engine::PlayerPrefs::SetString("TotalLoginDay", "yesterday");
    engine::LogCapture log;
    WholeGameCtrl::Create(*scene);
    // Text that does not parse gives day 0 and one error. It is not replaced by today's date,
    // which would restart the count.
    EXPECT_EQ(WholeGameCtrl::totalLoginDay(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString("TotalLoginDay"), "yesterday");
}

TEST_F(WholeGameCtrlTest, ASecondCopyDestroysItselfAndThePauseReachesTheCallback) {
    WholeGameCtrl& first = WholeGameCtrl::Create(*scene);
    WholeGameCtrl& second = WholeGameCtrl::Create(*scene);
    // A weak reference can still be asked after the object is destroyed, when the plain reference
    // second no longer may be used.
    const engine::WeakRef<engine::GameObject> secondObject = &second.gameObject();
    // The second copy removes itself during this frame, and the first stays the instance.
    Step();
    EXPECT_EQ(secondObject.Get(), nullptr);
    EXPECT_EQ(WholeGameCtrl::Instance(), &first);
    EXPECT_FALSE(WholeGameCtrl::isNeedFirstInit()) << "the first start ran";

    std::vector<bool> pauses;
    WholeGameCtrl::OnPauseStateChanged() = [&](bool paused) { pauses.push_back(paused); };
    scene->BroadcastPause(true);
    scene->BroadcastPause(false);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    int changed = 0;
    WholeGameCtrl::OnSceneChanged() = [&] { ++changed; };
    // The callback has run by the time LoadScene returns, so no step is needed before the check.
    WholeGameCtrl::LoadScene("Main");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(&first.GetUIRoot(), &first.GetUIRoot(0, true)) << "one front layer";
}

TEST_F(WholeGameCtrlTest, AMissingControllerIsMadeWithTheFixedError) {
    engine::LogCapture log;
    // Nothing was created beforehand, so this call logs the error and makes the controller itself;
    // the later call finds that same one.
    WholeGameCtrl* made = WholeGameCtrl::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(log.Messages(engine::LogLevel::Error), std::vector<std::string>{"WholeGameCtrl is null"});
    EXPECT_EQ(WholeGameCtrl::Instance(), made);
}

TEST_F(WholeGameCtrlTest, TheLoadingOverlayCountsDownThenFailsAndHides) {
    WholeGameCtrl::Create(*scene);
    // A load that never finishes, which forces the wait to run out.
    LoadingMask::ListenLoadOver() = [] { return false; };
    bool ran = false;
    LoadingMask::CallOnLoadOver() = [&] { ran = true; };
    ASSERT_TRUE(LoadingMask::WaitTime(3));
    LoadingMask* mask = LoadingMask::instance();
    ASSERT_NE(mask, nullptr);
    std::vector<std::pair<std::string, std::string>> shown;
    auto look = [&] { shown.emplace_back(mask->txtHint.Get()->text, mask->txtTime.Get()->text); };
    look();
    // Looked at halfway through each second, clear of the frame the wait ends on.
    StepSeconds(0.5);
    for (int second = 0; second < 3; ++second) {
        StepSeconds(1.0);
        look();
    }
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{
                         {"LOADING.", "3"}, {"LOADING..", "2"}, {"LOADING...", "1"}, {"Fail!!!", ""}}));
    EXPECT_TRUE(mask->gameObject().activeSelf());
    // Brings the total to 3.9 s, and the next step to 4.1 s, on either side of the hiding at 3 s
    // of waiting plus 1 s of failure text.
    StepSeconds(0.4);
    EXPECT_TRUE(mask->gameObject().activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(mask->gameObject().activeSelf()) << "hidden after four seconds in all";
    // A failed wait never runs the load action, and both callbacks are emptied so they cannot
    // affect the next wait.
    EXPECT_FALSE(ran);
    EXPECT_FALSE(LoadingMask::ListenLoadOver());
    EXPECT_FALSE(LoadingMask::CallOnLoadOver());
}

TEST_F(WholeGameCtrlTest, ALoadingAlreadyDoneClosesTheOverlayAtOnceAndRunsItsActionOnce) {
    WholeGameCtrl::Create(*scene);
    int ran = 0;
    LoadingMask::ListenLoadOver() = [] { return true; };
    LoadingMask::CallOnLoadOver() = [&] { ++ran; };
    // Returns true although the overlay is already hidden again: the condition is checked within
    // the call, and the action runs there too.
    ASSERT_TRUE(LoadingMask::WaitTime(3));
    EXPECT_FALSE(LoadingMask::instance()->gameObject().activeSelf());
    EXPECT_EQ(ran, 1);
    // Longer than the whole wait would have been, to show that no countdown is left behind to run
    // the action again.
    StepSeconds(4.0);
    EXPECT_EQ(ran, 1);

    // Shown again, it counts from the start once more.
    LoadingMask::ListenLoadOver() = [] { return false; };
    ASSERT_TRUE(LoadingMask::WaitTime(2));
    EXPECT_EQ(LoadingMask::instance()->txtTime.Get()->text, "2");
}

TEST_F(WholeGameCtrlTest, NoOverlayTemplateMeansNoOverlay) {
    // Only the template is taken away and the controller exists, so the false result comes from
    // the missing template.
    WholeGameCtrl::Create(*scene).templatesObj.LoadingMask = nullptr;
    EXPECT_FALSE(LoadingMask::WaitTime(3));
}

}  // namespace
