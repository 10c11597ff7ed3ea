// The rating prompt in the game's own session: the settings panel's rate button opens it, the stars
// decide the store page and the stored answers, and the score-driven prompt shows each hint once.

#include "RewardsFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "menu/CommonButtonsCtrl.h"
#include "profile/LocalData.h"
#include "progression/StarCtrl.h"
#include "shell/AppInfo.h"

namespace progressiontest {
namespace {

using Zanth::RatePanel;
using Zanth::RateType;
using Zanth::Helper::LocalData;

// The tests watch a prompt from three sides: the page opened, the two stored answers and the
// analytics records. The helpers read the last two back, so each test can compare them after a
// press.
class RatePanelTest : public RewardsFixture {
  protected:
    static bool HadFive() { return LocalData::GetData<bool>(RatePanel::kFiveStarKey, false, false); }
    // The default of -1 keeps "nothing stored" apart from the stored values 1 and 2.
    static int HadStarRate() { return LocalData::GetData<int>(RatePanel::kHadStarKey, false, -1); }
    /// Presses the stars in order, then the confirm button, as a player would.
    void Rate(const std::vector<int>& starPresses) {
        // The presses are zero-based, so {3} means four stars. A failed assertion here leaves only
        // this helper, and the calling test goes on.
        RatePanel* panel = RatePanel::Existing();
        ASSERT_NE(panel, nullptr);
        for (int idx : starPresses)
            panel->stars[static_cast<std::size_t>(idx)].Get()->button.Get()->onClick.Raise();
        panel->btnRate.Get()->onClick.Raise();
        Frames(1);
    }
    /// The settings panel's rate button.
    engine::Button* RateButton() {
        // Null when the settings panel has no CommonButtonsCtrl, so tests assert on the button
        // before pressing it.
        auto* ctrl = Menu().settingPanel.Get()->GetComponentInChildren<CommonButtonsCtrl>(true);
        return ctrl ? ctrl->btnRate.Get() : nullptr;
    }
    int StarRateEvents(const std::string& label) const {
        int n = 0;
        // The && binds tighter than the ?:, so a line adds 1 only when both event and label match;
        // a line lacking either field adds 0.
        for (const auto& line : Custom())
            n += line.value("event", "") == "StarRate" && line.value("label", "") == label ? 1 : 0;
        return n;
    }
    static int Count(const std::vector<std::string>& all, const std::string& what) {
        return static_cast<int>(std::count(all.begin(), all.end(), what));
    }
    const std::string storePage = "https://play.google.com/store/apps/details?id=com.ringblade.game";
};

TEST_F(RatePanelTest, TheStarsDecideTheStorePageAndTheStoredAnswersForEachKindOfPrompt) {
    struct Case {
        const char* name;
        int score;  // 0: opened from the settings panel
        std::vector<int> presses;
        bool store;
        int hadStarRate;  // -1: nothing stored
    };
    // The last press counts: {4, 1} ends on two stars, so no store page opens. A prompt opened on
    // demand stores no hint number, whatever the stars; a score of 50 stores 1 and a score of 85
    // stores 2.
    const Case cases[] = {
        {"four stars on demand", 0, {3}, false, -1},  {"five stars on demand", 0, {4}, true, -1},
        {"five, then two", 0, {4, 1}, false, -1},     {"one star, first hint", 50, {0}, false, 1},
        {"five stars, first hint", 50, {4}, true, 1}, {"three stars, high score", 85, {2}, false, 2},
        {"five stars, high score", 85, {4}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The wipe comes before NewRun, so each case begins as a fresh install and the hints used
        // up by the case before do not block this one.
        engine::PlayerPrefs::DeleteAll();
        opened.clear();
        NewRun();
        const std::string label = std::to_string(c.presses.back() + 1);
        // Records from earlier cases may still be counted, so the totals are taken before the
        // prompt opens and checked as a rise of one.
        const int starRates = StarRateEvents(label);
        const std::vector<std::string> before = ViewPoints();
        if (c.score == 0) {
            ASSERT_NE(RateButton(), nullptr);
            Gm().context().services.rating->ShowRating();
        } else {
            ASSERT_TRUE(RatePanel::ShowRateByScore(c.score));
        }
        RatePanel* panel = RatePanel::Existing();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->rateType, c.score == 0   ? RateType::Defult
                                   : c.score < 80 ? RateType::FirstHint
                                                  : RateType::NoFiveHint);
        EXPECT_FALSE(panel->btnRate.Get()->interactable);  // nothing chosen yet
        Rate(c.presses);
        EXPECT_EQ(opened, c.store ? std::vector<std::string>{storePage} : std::vector<std::string>{});
        EXPECT_EQ(HadFive(), c.store);
        EXPECT_EQ(HadStarRate(), c.hadStarRate);
        EXPECT_EQ(StarRateEvents(label), starRates + 1);
        const std::vector<std::string> views = ViewPoints();
        EXPECT_EQ(Count(views, "RatePanel_Open"), Count(before, "RatePanel_Open") + 1);
        EXPECT_EQ(Count(views, "Rate " + label), Count(before, "Rate " + label) + 1);
        EXPECT_FALSE(panel->IsShown());
        EXPECT_EQ(panel->rateType, RateType::Defult);
    }
}

TEST_F(RatePanelTest, TheStarsLightUpToTheOneTappedAndAPromptWithoutAChoiceConfirmsNothing) {
    Gm().context().services.rating->ShowRating();
    RatePanel& panel = *RatePanel::Existing();
    panel.btnRate.Get()->onClick.Raise();  // disabled: nothing happens
    EXPECT_TRUE(panel.IsShown());
    // With nothing chosen the star count is 0, so a confirm that went through would have been
    // recorded under that label.
    EXPECT_EQ(StarRateEvents("0"), 0);
    const auto lit = [&] {
        std::vector<bool> out;
        for (const auto& s : panel.stars)
            out.push_back(s.Get()->IsLit());
        return out;
    };
    // ClickStar takes a zero-based index and lights every star up to it: 2 lights three, and 0
    // then puts two of them out and leaves a count of 1. An index past the five stars keeps the
    // earlier choice.
    panel.ClickStar(2);
    EXPECT_EQ(lit(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_TRUE(panel.btnRate.Get()->interactable);
    panel.ClickStar(0);
    EXPECT_EQ(lit(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(panel.starCount, 1);
    panel.ClickStar(7);  // no such star
    EXPECT_EQ(panel.starCount, 1);
}

TEST_F(RatePanelTest, TheScorePromptShowsEachHintOnceAndARefusedOneIsNeverMade) {
    // A score of 10 is too low for either hint, and the refusal comes before a panel is built.
    EXPECT_FALSE(RatePanel::ShowRateByScore(10));
    EXPECT_EQ(RatePanel::Existing(), nullptr);  // nothing made, nothing reported

    ASSERT_TRUE(RatePanel::ShowRateByScore(50));
    EXPECT_EQ(RatePanel::Existing()->rateType, RateType::FirstHint);
    Rate({2});
    EXPECT_EQ(HadStarRate(), 1);
    // With 1 stored the first hint is used up, but 85 still brings the second, which stores 2.
    // After that neither score opens a prompt.
    EXPECT_FALSE(RatePanel::ShowRateByScore(50));
    ASSERT_TRUE(RatePanel::ShowRateByScore(85));
    EXPECT_EQ(RatePanel::Existing()->rateType, RateType::NoFiveHint);
    Rate({2});
    EXPECT_EQ(HadStarRate(), 2);
    EXPECT_FALSE(RatePanel::ShowRateByScore(85));
    EXPECT_FALSE(RatePanel::ShowRateByScore(50));

    // A later run that has answered both: the prompt is not made, so it is not reported open either.
    NewRun();
    const int opens = Count(ViewPoints(), "RatePanel_Open");
    EXPECT_FALSE(RatePanel::ShowRateByScore(85));
    EXPECT_FALSE(RatePanel::ShowRateByScore(50));
    // Gives a prompt that was made after all the time to report itself before the count is
    // compared.
    Frames(2);
    EXPECT_EQ(RatePanel::Existing(), nullptr);
    EXPECT_EQ(Count(ViewPoints(), "RatePanel_Open"), opens);
}

TEST_F(RatePanelTest, AHighScoreOnAFreshInstallShowsTheSecondHintUntilFiveStarsWereGiven) {
    ASSERT_TRUE(RatePanel::ShowRateByScore(85));  // the count 0 is taken as 1
    Rate({2});
    EXPECT_EQ(HadStarRate(), 2);
    EXPECT_FALSE(RatePanel::ShowRateByScore(85));

    // Five stars given on demand: the high-score hint never shows.
    engine::PlayerPrefs::DeleteAll();
    NewRun();
    Gm().context().services.rating->ShowRating();
    Rate({4});
    // No wipe comes before this run, so the five stars carry over. An on-demand answer stores no
    // hint number, so the five-star answer alone is what refuses the score of 90.
    NewRun();
    EXPECT_FALSE(RatePanel::ShowRateByScore(90));
    EXPECT_EQ(RatePanel::Existing(), nullptr);
}

TEST_F(RatePanelTest, OpeningAgainConfirmsOnceAndEscapePutsThePromptAwayUnanswered) {
    int completions = 0;
    RatePanel::OnRateComplete().Subscribe([&] { ++completions; });
    ASSERT_NE(RateButton(), nullptr);
    EXPECT_TRUE(RateButton()->gameObject().activeSelf());  // a rating prompt answers
    RateButton()->onClick.Raise();
    Frames(2);
    RatePanel* panel = RatePanel::Existing();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsShown());
    // The prompt has to be receiving input before the Pause action is sent, or its closing would
    // prove nothing about Escape.
    EXPECT_TRUE(Gm().context().screens->Receives(*panel));
    Gm().context().screens->DispatchAction(engine::GameAction::Pause);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(completions, 0);

    // Escape hid the panel without destroying it, so the same pointer serves for the second
    // opening.
    RateButton()->onClick.Raise();
    Frames(2);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(panel->starCount, 0);  // a fresh choice each time
    Rate({3});
    panel->btnRate.Get()->onClick.Raise();  // a second press on the hidden prompt
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(StarRateEvents("4"), 1);
}

TEST_F(RatePanelTest, AStoredAnswerThatIsNoPromptKindReadsAsNone) {
    // Saved before NewRun so that the new run finds it. 7 is neither of the stored hint numbers 1
    // and 2, so it is read as 0 and a score of 50 opens the first hint as on a fresh install.
    LocalData::SaveData(RatePanel::kHadStarKey, 7, false);
    NewRun();
    // Capturing starts after the new run is up, so the error has to come from the score prompt
    // reading the bad value.
    engine::LogCapture log;
    EXPECT_TRUE(RatePanel::ShowRateByScore(50));
    EXPECT_EQ(RatePanel::Existing()->RecordRateCount, 0);
    EXPECT_FALSE(log.Messages(engine::LogLevel::Error).empty());
}

}  // namespace
}  // namespace progressiontest
