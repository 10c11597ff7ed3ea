/*
 * Checks the analytics by reading back the JSON lines that two services write into the test's data
 * folder. The standard service drops events until its readiness check has been answered, so tests
 * that read its file call WaitReady first, while the custom service accepts events once Start has
 * been given a folder. Events reach them directly, through CommonGatherData with a day attribute
 * added, through the listener facade, or from a running match. The login-day hook is shared static
 * state, so the fixture clears it before and after each test.
 */
#include "engine/core/Log.h"
#include "engine/threads/WorkerRunner.h"
#include "match/MatchFixture.h"
#include "net/Analytics.h"
#include "net/AnalyticsCatalogue.h"
#include "net/CommonGatherData.h"
#include "net/CustomAnalytics.h"
#include "net/FireAnalytices.h"
#include "net/TkAnalytics.h"
#include "profile/UserData.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::LogCapture;
using engine::LogLevel;

// Parses each line as one JSON document. A missing file gives an empty list, while a broken line
// makes the parser throw and so fails the test.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

class AnalyticsTest : public testsupport::MatchFixture {
  protected:
    // LoginDays returns a reference to a shared hook, so a function left there by one test would
    // change the day that another test reports.
    void SetUp() override {
        MatchFixture::SetUp();
        CommonGatherData::LoginDays() = nullptr;
    }
    void TearDown() override {
        CommonGatherData::LoginDays() = nullptr;
        MatchFixture::TearDown();
    }
    /// Frames until the standard service has answered its readiness check (bounded).
    void WaitReady() {
        // The answer arrives in real time, so this sleeps instead of stepping frames. After five
        // seconds it gives up without failing, and the test's own checks on the file then report
        // the problem.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!FireAnalytices::sdkReady.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Step(1);
    }
    std::filesystem::path Custom() const { return data.Path() / CustomAnalytics::kFileName; }
    std::filesystem::path Standard() const { return data.Path() / FireAnalytices::kFileName; }
};

TEST_F(AnalyticsTest, StandardEventsWaitForReadinessAndTheAppOpenComesOnce) {
    FireAnalytices& fire = Singleton<FireAnalytices>::Instance();
    // This runs before the service is built. If the event were queued instead of dropped, the file
    // would hold four lines and not three.
    fire.ViewPoint(AnalyticsCatalogue::RatePanel_Open);  // before readiness: dropped
    Build(1, false);
    Analytics::Build(*scene, context(), data.Path());
    WaitReady();
    // The catalogue text already ends in a space, so adding 5 gives the item name Rate 5.
    fire.ViewPoint(std::string(AnalyticsCatalogue::Rate) + "5");
    fire.EarnVituralCurrency(AnalyticsCatalogue::Coin, 30);
    Step(3);
    const std::vector<nlohmann::json> lines = Lines(Standard());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (nlohmann::json{{"event", "app_open"}}));
    EXPECT_EQ(lines[1], (nlohmann::json{{"event", "view_item"}, {"item_name", "Rate 5"}}));
    EXPECT_EQ(lines[2], (nlohmann::json{{"event", "earn_virtual_currency"}, {"Coin", 30}}));
}

TEST_F(AnalyticsTest, AttributeEventsCarryTheDayAndMismatchedListsSendNothing) {
    Singleton<CustomAnalytics>::Instance().Start(data.Path(), "Android");
    CommonGatherData::CustomSetEvent(AnalyticsCatalogue::skin_use, AnalyticsCatalogue::skinId, "3");
    // From here on the hook supplies the day, so the next event carries 4, written as text like
    // the other attributes.
    CommonGatherData::LoginDays() = [] { return 4; };
    using Texts = std::vector<std::string>;
    CommonGatherData::CustomSetEvent(AnalyticsCatalogue::Check_In, Texts{"day_of_week", "total_sign"},
                                     Texts{"Monday", "2"});
    LogCapture log;
    // Two names with one value cannot be paired. The event is refused with one error and adds no
    // line, so the label event below becomes the third line and not the fourth.
    CommonGatherData::CustomSetEvent("weapon", Texts{"weaponId", "extra"}, Texts{"1"});
    EXPECT_EQ(log.Messages(LogLevel::Error), (std::vector<std::string>{"weapon Gather Data param is error"}));
    Singleton<CustomAnalytics>::Instance().Event(AnalyticsCatalogue::StarRate, "a label\nwith a newline");
    const std::vector<nlohmann::json> lines = Lines(Custom());
    ASSERT_EQ(lines.size(), 3u) << "a newline in a label stays inside its line";
    EXPECT_EQ(lines[0]["attributes"], (nlohmann::json{{"day", "0"}, {"skinId", "3"}}))
        << "day 0 before any login";
    EXPECT_EQ(lines[1]["attributes"],
              (nlohmann::json{{"day", "4"}, {"day_of_week", "Monday"}, {"total_sign", "2"}}));
    EXPECT_EQ(lines[2]["label"], "a label\nwith a newline");
}

// Writes the calls it hears to a log it holds by reference. Several recorders share one log, so
// the order between listeners can be seen, and the log must outlive them.
struct Recorder : ITkAnalyticsEvent {
    Recorder(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void OnSkinUsingChange(const std::string& id) override { log.push_back(name + " skin " + id); }
    void OnSkinBuy(const std::string&) override {}
    void OnSkinLottery(const std::string&) override {}
    void OnLevelStart(const std::string& id) override { log.push_back(name + " start " + id); }
    void OnLevelFail(const std::string&) override {}
    void OnLevelRevive(const std::string&) override {}
    void OnLevelFinished(const std::string&) override {}
    void OnLevelSkip(const std::string&) override {}
    std::vector<std::string>& log;
    std::string name;
};

TEST_F(AnalyticsTest, TheFacadeReachesEveryListenerInOrderAndTheServiceAdapterIgnoresTheRest) {
    std::vector<std::string> log;
    TkAnalyticsEventManager manager;
    manager.OnLevelStart("1");  // no listener: nothing
    manager.AddAnalyticsListener(std::make_shared<Recorder>(log, "a"));
    // A null listener must be skipped: the calls below still reach b, which is added after it.
    manager.AddAnalyticsListener(nullptr);
    manager.AddAnalyticsListener(std::make_shared<Recorder>(log, "b"));
    manager.OnLevelStart("2");
    manager.OnSkinUsingChange("5");
    EXPECT_EQ(log, (std::vector<std::string>{"a start 2", "b start 2", "a skin 5", "b skin 5"}));

    Singleton<CustomAnalytics>::Instance().Start(data.Path(), "Android");
    SdkTkAnalytics adapter;
    adapter.OnSkinBuy("3");  // no counterpart: does nothing, never throws
    adapter.OnLevelSkip("3");
    adapter.OnLevelFail("7");
    // Three calls were made but only the level failure has a counterpart, so the file holds
    // exactly one line.
    EXPECT_EQ(Lines(Custom()), (std::vector<nlohmann::json>{{{"level_fail", "7"}}}));
}

TEST_F(AnalyticsTest, AMatchWritesItsLevelAndCurrencyReports) {
    Build(1, false);
    Analytics::Build(*scene, context(), data.Path());
    WaitReady();
    gm->StartGame();
    Zanth::UserData::Instance().AddCoins(25, true, false);
    Step(2);
    bool levelStart = false;
    // A match may write other reports as well, so this looks for the key in any line and does not
    // rely on position or count.
    for (const auto& line : Lines(Custom()))
        levelStart = levelStart || line.contains("level_start");
    EXPECT_TRUE(levelStart);
    bool earned = false;
    for (const auto& line : Lines(Standard()))
        earned = earned || (line["event"] == "earn_virtual_currency" && line["Coin"] == 25);
    EXPECT_TRUE(earned) << "the profile's grant reaches the standard service";
}

}  // namespace
