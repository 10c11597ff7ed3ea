// Whole simulated matches: in this process over the shipped assets and a real data folder (with the
// embedded service answering the connectivity probe), and as the real `ringblade sim` program.

#include "app/AppSettings.h"
#include "app/EmbeddedService.h"
#include "app/Session.h"
#include "app/Simulator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/json/Json.h"
#include "engine/net/WebRequestPump.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/SpriteAssets.h"
#include "engine/resources/Resources.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "net/ServiceEndpoints.h"
#include "profile/UserData.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

// Runs matches in this process against a temporary data folder and the embedded service. Clock,
// random state, endpoints, profile and settings are process-wide, so SetUp sets them before the
// session is built and TearDown puts them back for the next test.
class SimulatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Random::InitState(1);
        engine::DataFolder::Set(data.Path());
        engine::Resources::SetRoot(RINGBLADE_TEST_ASSETS);
        engine::SpriteAssets::SetRoot(RINGBLADE_TEST_ASSETS);
        engine::PhysicsLayers::LoadFile(std::filesystem::path(RINGBLADE_TEST_ASSETS) / "Scene/Physics.json");
        ASSERT_TRUE(engine::PlayerPrefs::Open(data.Path() / engine::PlayerPrefs::kFileName));
        Zanth::UserData::ResetForTests();
        // Current() hands out the process-wide endpoints by reference, so they are copied here
        // before the next line overwrites them.
        endpointsBefore = ServiceEndpoints::Current();
        ServiceEndpoints::Current() = embedded.Resolve(app::AppSettings{}, data.Path());
        Zanth::UserData::Instance().Load();
        options.headless = true;
        options.seed = 3;
        session = std::make_unique<app::Session>(options, nullptr, glm::ivec2(1280, 720));
    }
    void TearDown() override {
        // The session goes first so that it can start no new requests, then the running ones are
        // aborted, and only then does the service that answers them stop.
        session.reset();
        engine::WebRequestPump::Default().AbortAll();
        embedded.Stop();
        ServiceEndpoints::Current() = endpointsBefore;
        Zanth::UserData::ResetForTests();
        engine::PlayerPrefs::Close();
        engine::DataFolder::Reset();
        engine::Time::Reset();
    }

    /// The coin total as stored: the profile read again from the data folder.
    int StoredCoins() {
        // Dropping the instance in memory makes the count come from storage, so a payout that was
        // added but not saved would show up as missing.
        Zanth::UserData::ResetForTests();
        return Zanth::UserData::Instance().SelfData().CoinCount;
    }

    // Plays matches numbered from 1 on the shared session. A second call makes a new Simulator and
    // counts from 1 again, but the arena and its bots carry on from the call before. The check is
    // EXPECT_TRUE because the fatal ASSERT macros need a function returning void; a failed match
    // is therefore still added to the result.
    std::vector<app::SimMatch> Play(const std::string& mode, int matches) {
        app::Simulator simulator(*session, mode, 11);
        std::vector<app::SimMatch> out;
        for (int i = 1; i <= matches; ++i) {
            app::SimMatch m;
            EXPECT_TRUE(simulator.PlayMatch(i, m)) << simulator.error();
            out.push_back(std::move(m));
        }
        return out;
    }

    // Members are destroyed in reverse order, so the folder declared first outlives the service
    // and the session that use it.
    testsupport::TempFolder data;
    app::EmbeddedService embedded;
    ServiceEndpoints endpointsBefore;
    app::Options options;
    std::unique_ptr<app::Session> session;
};

// Three FFA matches in a row: the second and third rejoin the same bots after a time-out switched
// them all off. Then a Teams match, which ends as a leave and pays nothing.
TEST_F(SimulatorTest, EveryBotPlaysAndCompletedMatchesPayWhatTheRosterShows) {
    // Read before the first match, because the final check compares the stored total with this
    // baseline plus the payouts.
    const int storedBefore = StoredCoins();
    std::vector<app::SimMatch> matches = Play("ffa", 3);
    for (app::SimMatch& m : Play("teams", 1))
        matches.push_back(std::move(m));
    ASSERT_EQ(matches.size(), 4u);

    int paid = 0;
    for (const app::SimMatch& m : matches) {
        SCOPED_TRACE("match " + std::to_string(m.match) + " " + m.mode);
        // Also guards the front() below, which needs a roster that is not empty.
        ASSERT_GE(m.roster.size(), 5u);
        const app::SimRosterEntry& human = m.roster.front();
        EXPECT_TRUE(human.human);
        for (const app::SimRosterEntry& e : m.roster) {
            // Alive in the arena for most of the match, not left out by the rejoin rule.
            if (!e.human) {
                // More than half of the frames, so a bot may spend some of them dead and waiting
                // to respawn but may not sit the match out.
                EXPECT_GT(e.activeFrames, m.frames / 2) << e.name;
            }
        }
        if (m.mode == "ffa") {
            EXPECT_TRUE(m.end == "timeout" || m.end == "last_alive") << m.end;
            EXPECT_EQ(m.coinsPaid, human.coins);
        } else {
            EXPECT_EQ(m.end, "left");
            EXPECT_EQ(m.coinsPaid, 0) << "a leave pays nothing";
        }
        paid += m.coinsPaid;
    }
    // Only the first match is pinned to a time-out, which is the ending that switches the bots off
    // before a rejoin. The later FFA matches may end either way.
    EXPECT_EQ(matches[0].end, "timeout");
    EXPECT_GT(matches[0].coinsPaid, 0) << "a whole match of eating pays something";
    // Equality with the sum shows that each payout reached the store once: a payout saved twice or
    // lost would break it.
    EXPECT_EQ(StoredCoins(), storedBefore + paid);
}

// The balance figures group the bots by row and by the bands 0-3, 4-6 and 7-9; the human is left out
// and a first place is the match's winner.
TEST(SimulatorBalanceTest, BotsAreGroupedByRowAndBandAndTheHumanIsLeftOut) {
    auto entry = [](int index, bool human, int difficulty, int score, int kills) {
        app::SimRosterEntry e;
        e.index = index;
        e.human = human;
        e.difficulty = difficulty;
        e.score = score;
        e.kills = kills;
        return e;
    };
    // Bots of difficulty 4 appear in both matches, with 50 points and 2 kills, then 30 points and
    // 1 kill. Their means are 40 and 1.5, and as both won they have 2 first places. Were the
    // human's 900 and 0 counted, the 4-6 band would average (50 + 30 + 900 + 0) / 4 = 245.
    app::SimMatch first;
    first.winnerIndex = 2;
    first.roster = {entry(0, true, 5, 900, 9), entry(1, false, 3, 10, 0), entry(2, false, 4, 50, 2)};
    app::SimMatch second;
    second.winnerIndex = 1;
    second.roster = {entry(0, true, 5, 0, 0), entry(1, false, 4, 30, 1), entry(2, false, 9, 20, 3)};
    // The figures are read back from the printed JSON text, so this covers the output format as
    // well as the sums.
    const engine::Json balance =
        engine::Json::parse(app::Simulator::BalanceJsonLine({first, second})).at("balance");

    std::map<std::string, engine::Json> rows;
    for (const engine::Json& row : balance)
        rows[row.at("difficulty").get<std::string>()] = row;
    // A bot counts twice, once in the row of its own difficulty and once in its band, which is why
    // the last three rows repeat the first three.
    const struct {
        const char* row;
        int bots;
        double score, kills;
        int firsts;
    } expected[] = {{"3", 1, 10, 0, 0},   {"4", 2, 40, 1.5, 2},   {"9", 1, 20, 3, 0},
                    {"0-3", 1, 10, 0, 0}, {"4-6", 2, 40, 1.5, 2}, {"7-9", 1, 20, 3, 0}};
    EXPECT_EQ(rows.size(), std::size(expected)) << "no row without bots, none for the human's 5";
    for (const auto& e : expected) {
        SCOPED_TRACE(e.row);
        ASSERT_TRUE(rows.count(e.row));
        const engine::Json& row = rows[e.row];
        EXPECT_EQ(row.at("bots").get<int>(), e.bots);
        EXPECT_DOUBLE_EQ(row.at("mean_score").get<double>(), e.score);
        EXPECT_DOUBLE_EQ(row.at("mean_kills").get<double>(), e.kills);
        EXPECT_EQ(row.at("first_places").get<int>(), e.firsts);
    }
}

// ---- the program itself ----

struct SimRun {
    // Stays -1 when the program could not be started, and is set to -1 when it ended by a signal
    // instead of exiting.
    int exitCode = -1;
    std::vector<std::string> lines;
};

// Runs the program through the shell and collects its standard output line by line. The folder is
// quoted, so its path may hold spaces; the arguments are joined as they are, so each must be a
// plain word.
SimRun RunSim(const std::filesystem::path& dataDir, const std::vector<std::string>& args) {
    std::string command =
        std::string(RINGBLADE_GAME_BINARY) + " sim --json --data-dir '" + dataDir.string() + "'";
    for (const std::string& a : args)
        command += " " + a;
    SimRun run;
    // Standard error is dropped so that log output cannot mix with the JSON lines being counted.
    std::FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return run;
    // fgets returns at most 65535 characters at a time here. A longer line would arrive in pieces
    // and be counted as several.
    char buffer[1 << 16];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        run.lines.push_back(std::move(line));
    }
    // pclose waits for the program and returns a wait status, not the exit code, so it has to be
    // unpacked with the W macros.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The wall-clock figures are the only ones that may differ between two runs.
std::vector<std::string> WithoutWallClock(const std::vector<std::string>& lines) {
    // Matches the key with its number and puts back the key with 0, so "wall_ms":12.5 becomes
    // "wall_ms":0 and the rest of the line is compared as printed.
    static const std::regex wall(R"re("(wall_ms|realtime_multiple)":[0-9.]+)re");
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const std::string& line : lines)
        out.push_back(std::regex_replace(line, wall, "\"$1\":0"));
    return out;
}

// Runs the program twice per mode with one seed, compares the lines, then rebuilds the summary
// from the match lines of the first run.
TEST(SimulatorProgramTest, TheSameSeedPrintsTheSameLinesAndTheSummaryAddsThemUp) {
    struct Case {
        const char* mode;
        int matches;
    };
    for (const Case c : {Case{"ffa", 2}, Case{"teams", 1}, Case{"tag", 1}}) {
        SCOPED_TRACE(c.mode);
        const std::vector<std::string> args = {"--mode", c.mode, "--matches", std::to_string(c.matches),
                                               "--seed", "5"};
        // Each run gets an empty folder of its own. In a shared one, the second run would start
        // from the profile the first had saved.
        testsupport::TempFolder first, second;
        const SimRun a = RunSim(first.Path(), args);
        const SimRun b = RunSim(second.Path(), args);
        ASSERT_EQ(a.exitCode, 0);
        ASSERT_EQ(b.exitCode, 0);
        ASSERT_EQ(a.lines.size(), static_cast<std::size_t>(c.matches) + 1)
            << "one line a match and the summary";
        EXPECT_EQ(WithoutWallClock(a.lines), WithoutWallClock(b.lines));

        engine::Json summary = engine::Json::parse(a.lines.back()).at("summary");
        long frames = 0;
        double seconds = 0.0;
        int coins = 0;
        std::map<std::string, int> ends;
        // Stops one short of the end, as the last line is the summary.
        for (std::size_t i = 0; i + 1 < a.lines.size(); ++i) {
            const engine::Json m = engine::Json::parse(a.lines[i]);
            EXPECT_EQ(m.at("match").get<int>(), static_cast<int>(i) + 1);
            EXPECT_EQ(m.at("mode").get<std::string>(), c.mode);
            frames += m.at("frames").get<long>();
            seconds += m.at("sim_seconds").get<double>();
            coins += m.at("coins_paid").get<int>();
            ++ends[m.at("end").get<std::string>()];
            const engine::Json& roster = m.at("roster");
            ASSERT_GE(roster.size(), 5u);
            EXPECT_EQ(roster.at(0).at("type").get<std::string>(), "human");
            const int winner = m.at("winner_index").get<int>();
            // The range is checked with fatal asserts because the index is used on the roster just
            // below. Another entry may tie with the winner's score but not exceed it.
            ASSERT_GE(winner, 0);
            ASSERT_LT(winner, static_cast<int>(roster.size()));
            for (const engine::Json& e : roster)
                EXPECT_LE(e.at("score").get<int>(),
                          roster.at(static_cast<std::size_t>(winner)).at("score").get<int>());
        }
        EXPECT_EQ(summary.at("matches").get<int>(), c.matches);
        EXPECT_EQ(summary.at("frames").get<long>(), frames);
        // The seconds are compared with a tolerance because they are added up from printed
        // decimals; frames and coins are whole numbers and must match exactly.
        EXPECT_NEAR(summary.at("sim_seconds").get<double>(), seconds, 0.01);
        EXPECT_EQ(summary.at("coins_paid").get<int>(), coins);
        for (const auto& [end, count] : summary.at("ends").items())
            EXPECT_EQ(count.get<int>(), ends[end]) << end;
    }
}

TEST(SimulatorProgramTest, AnotherSeedPlaysAnotherMatch) {
    testsupport::TempFolder first, second;
    const SimRun a = RunSim(first.Path(), {"--mode", "tag", "--seed", "5"});
    const SimRun b = RunSim(second.Path(), {"--mode", "tag", "--seed", "6"});
    ASSERT_EQ(a.exitCode, 0);
    ASSERT_EQ(b.exitCode, 0);
    ASSERT_FALSE(a.lines.empty());
    ASSERT_FALSE(b.lines.empty());
    // The wall-clock figures are blanked here too, or two equal matches would pass as different
    // through their timing alone.
    EXPECT_NE(WithoutWallClock(a.lines).front(), WithoutWallClock(b.lines).front());
}

}  // namespace
