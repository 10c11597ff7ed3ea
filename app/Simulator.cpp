/*
 * Plays whole matches on a Session as fast as the machine allows, with an autopilot steering the
 * human, and turns the results into table rows, JSON lines and per-difficulty balance figures.
 * PlayMatch drives one match through the real menu: it clicks Play, steps frames until an end
 * event arrives, then leads the game back to the menu. The event handlers set up at construction
 * and the stepping loop share the flags running_, over_, left_ and leaveAsked_, and current_
 * points at the result being filled. The reporting functions work from finished SimMatch records
 * alone.
 */
#include "app/Simulator.h"

#include "ads/AdOverlay.h"
#include "app/Session.h"
#include "app/SimAutopilot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequestPump.h"
#include "engine/ui/ScreenStack.h"
#include "hud/InGameUIManager.h"
#include "hud/PauseScreen.h"
#include "hud/PlayerStatisticPanel.h"
#include "hud/SuccessPanelCtrl.h"
#include "match/BotBrain.h"
#include "match/GameManager.h"
#include "match/MatchRules.h"
#include "match/PlayerController.h"
#include "menu/MenuUIManager.h"
#include "profile/UserData.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// Game seconds the menu may take to start a match (its connection step takes one).
constexpr double kStartLimitSeconds = 10.0;
// Beyond the clock: a completed match must be back in the menu within this many game seconds, and
// a match still running this long after its clock is taken for a hang.
constexpr double kEndLimitSeconds = 60.0;
// Frames the menu may wait for the first connectivity answer before the first Play.
constexpr int kConnectionFrames = 600;
// Real time a request to the local service may take before the simulation goes on without it.
constexpr std::chrono::seconds kWebAnswerLimit{5};

// The session must hold the game scene: in a demo run gameManager() is null and there is nothing
// to refer to.
GameManager& ManagerOf(Session& session) {
    return *session.gameManager();
}

// Any name other than "teams" or "tag" gives FFA, without an error.
GameMode ModeOf(const std::string& name) {
    if (name == "teams")
        return GameMode::Teams;
    if (name == "tag")
        return GameMode::Tag;
    return GameMode::FFA;
}

// The masks keep the index inside its table, & 1 for two names and & 3 for four. FFA has no teams
// and gives an empty string.
std::string TeamName(const PlayerController& p, GameMode mode) {
    static constexpr const char* kTeams[] = {"blue", "red"};
    static constexpr const char* kTags[] = {"blue", "red", "green", "purple"};
    if (mode == GameMode::Teams)
        return kTeams[static_cast<int>(p.currentTeamModeColor) & 1];
    if (mode == GameMode::Tag)
        return kTags[static_cast<int>(p.currentTagModeColor) & 3];
    return {};
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Bytes of 0x80 and above are negative where char is signed, and would pass for control
        // characters without this conversion.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", u);
            out += buffer;
        } else {
            out += c;  // UTF-8 passes through as it is
        }
    }
    return out + "\"";
}

std::string Fixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// PlayMatch reads this before and after a match, and the difference is what the match paid.
int Coins() {
    return Zanth::UserData::Instance().SelfData().CoinCount;
}

double Seconds(const std::vector<SimMatch>& matches) {
    double total = 0.0;
    for (const SimMatch& m : matches)
        total += m.simSeconds;
    return total;
}

// Game seconds per real second: 120 game seconds in 400 ms give 300. A run too short to measure
// gives 0 instead of dividing by zero.
double Multiple(double simSeconds, long long wallMs) {
    return wallMs > 0 ? simSeconds * 1000.0 / static_cast<double>(wallMs) : 0.0;
}

}  // namespace

Simulator::Simulator(Session& session, std::string mode, std::uint64_t seed, int autopilotRow)
    : session_(session),
      gm_(ManagerOf(session)),
      mode_(std::move(mode)),
      seed_(seed),
      autopilotRow_(autopilotRow) {
    Listen();
}

Simulator::~Simulator() = default;

// In game seconds: 2 minutes and 30 seconds give 150. It is read from the game manager at each
// call, so a changed clock setting takes effect at once.
double Simulator::MatchLength() const {
    return gm_.gameTime_Minute * 60.0 + gm_.gameTime_Second;
}

// Subscribes once, for all the matches this simulator plays. Each handler does nothing unless
// running_ is set, so events between matches change no counts.
void Simulator::Listen() {
    MatchEvents& events = gm_.context().events;
    events.kill.Subscribe(*this, [this](const KillEvent& e) {
        // A negative index turns into a huge unsigned number, so the one upper bound check rejects
        // it too.
        const auto i = static_cast<std::size_t>(e.killer.playerIndex);
        if (running_ && i < kills_.size())
            ++kills_[i];
    });
    events.death.Subscribe(*this, [this](const DeathEvent& e) {
        const auto i = static_cast<std::size_t>(e.victim.playerIndex);
        // A death that comes from leaving the match is not counted as a death.
        if (running_ && !e.left && i < deaths_.size())
            ++deaths_[i];
    });
    events.matchOver.Subscribe(*this, [this](const MatchOverEvent&) {
        if (!running_ || !current_)
            return;
        over_ = true;
        // A time-out switches everyone off alive; the last one standing is alone.
        int alive = 0;
        for (const PlayerController* p : gm_.Roster())
            alive += p->isDeath ? 0 : 1;
        // One player alive is not proof enough, as the others may be dead just when the clock runs
        // out. With a 150 second clock, an end at 100 seconds with one alive is "last_alive",
        // while one at 149 seconds is past the 148.5 mark and is "timeout".
        const double played = engine::Time::TimeSinceStart() - matchStart_;
        current_->end = alive <= 1 && played < MatchLength() - 1.5 ? "last_alive" : "timeout";
        Snapshot(*current_, nullptr, 0);
    });
    events.matchLeft.Subscribe(*this, [this](const MatchLeftEvent& e) {
        if (!running_ || !current_)
            return;
        left_ = true;
        // In Tag, a leave that PlayMatch did not ask for is taken as the match having been won. In
        // the other modes it is a plain leave.
        current_->end = leaveAsked_ ? "left" : (gm_.currentGameMode == GameMode::Tag ? "tag_won" : "left");
        // The leaver's score is passed on from the event, and Snapshot uses it in place of the
        // human's current score.
        Snapshot(*current_, gm_.Human(), e.lastScore);
    });
}

// Keeps the first message only, so a later failure cannot hide the one that came before it.
void Simulator::Fail(std::string message) {
    if (error_.empty())
        error_ = std::move(message);
}

void Simulator::DrainWebRequests() {
    // Game seconds pass far faster than real ones here: an answer of the local service must land
    // in the frame after its request, however long the machine took, or no two runs would agree.
    engine::WebRequestPump& pump = engine::WebRequestPump::Default();
    const Clock::time_point giveUp = Clock::now() + kWebAnswerLimit;
    while (pump.ActiveCount() > 0 && Clock::now() < giveUp) {
        pump.Poll();
        // Sleeps only while a request is still open, so an answer that landed in this poll costs
        // no extra wait.
        if (pump.ActiveCount() > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

// One fixed-length frame, in a set order: web answers first, so that the frame sees them, then the
// frame, then the ads, and last the count of frames each player was alive and active.
void Simulator::Step() {
    DrainWebRequests();
    session_.Frame(kFrameSeconds);
    ++frames_;
    // An ad over the game stops its clock: the player closes it as soon as its countdown allows.
    if (!adOverlaysFound_) {
        // The search runs once, after the first step, and later steps reuse the list. Each entry
        // is checked again before use because the overlay may be gone by then.
        adOverlaysFound_ = true;
        for (Zanth::Ads::AdOverlay* ad : session_.scene().FindObjectsOfType<Zanth::Ads::AdOverlay>(true))
            adOverlays_.emplace_back(ad);
    }
    for (const auto& weak : adOverlays_) {
        Zanth::Ads::AdOverlay* ad = weak.Get();
        if (ad && ad->Presenting() && ad->CanClose())
            ad->RequestClose();
    }
    if (!running_)
        return;
    const std::vector<PlayerController*> roster = gm_.Roster();
    // The counters were sized when the match began, so the second bound protects them if the
    // roster has grown since.
    for (std::size_t i = 0; i < roster.size() && i < activeFrames_.size(); ++i) {
        if (roster[i]->gameObject().activeInHierarchy() && !roster[i]->isDeath)
            ++activeFrames_[i];
    }
}

// The limit is in game seconds. The condition is tested before the limit, so one that comes true
// in the last allowed frame still counts as success, and one that already holds costs no frame.
bool Simulator::StepUntil(const std::function<bool()>& done, double limitSeconds) {
    const double until = engine::Time::TimeSinceStart() + limitSeconds;
    while (!done()) {
        if (engine::Time::TimeSinceStart() > until)
            return false;
        Step();
        // Reports every 60th frame, as game seconds since matchStart_.
        if (onProgress && frames_ % 60 == 0)
            onProgress(engine::Time::TimeSinceStart() - matchStart_);
    }
    return true;
}

bool Simulator::WaitForConnection() {
    // The first answer of the connectivity probe may still be on its way at the very first Play.
    for (int i = 0; i < kConnectionFrames && !gm_.CheckInternetConnection(); ++i)
        Step();
    // Asked once more after the loop, so an answer that came in the very last step is not missed.
    return gm_.CheckInternetConnection();
}

// Returns false with a message in error_ when the match could not be started or finished, and then
// `out` is only partly filled. Every return after running_ and current_ are set must clear both,
// or a later event would write into the caller's record.
bool Simulator::PlayMatch(int number, SimMatch& out) {
    out = SimMatch{};
    out.match = number;
    out.mode = mode_;
    // Match 1 uses the base seed itself: with a base of 100, match 3 uses 102.
    out.seed = seed_ + static_cast<std::uint64_t>(number - 1);
    // The controller and the menu start up during the first frame; the human is there after it.
    if (session_.frames() == 0)
        Step();
    // Attached once and kept for the following matches. It stays null when the roster has no
    // human, which the check below turns into a failure.
    if (!autopilot_)
        autopilot_ = SimAutopilot::Attach(gm_, autopilotRow_);
    MenuUIManager* menu = MenuUIManager::instance();
    if (!menu || !autopilot_) {
        Fail("the game scene has no menu or no human");
        return false;
    }
    // The previous match must have found its way back to the menu, since Play is clicked there.
    if (gm_.currentGameState() != GameState::Menu) {
        Fail("match " + std::to_string(number) + " would start outside the menu");
        return false;
    }
    if (!WaitForConnection()) {
        Fail("the connectivity probe never answered, so the menu cannot start a match");
        return false;
    }
    // Each match draws from its own seed: what the menu's waiting drew does not carry over.
    engine::Random::InitState(out.seed);
    // The counters must have their size before running_ is set, because the handlers drop any
    // index outside them. kills_ and deaths_ go by playerIndex and activeFrames_ by roster
    // position; Snapshot reads them all by roster position, so the two numberings must agree.
    const std::size_t size = gm_.Roster().size();
    kills_.assign(size, 0);
    deaths_.assign(size, 0);
    activeFrames_.assign(size, 0);
    over_ = left_ = leaveAsked_ = snapshotTaken_ = false;
    current_ = &out;
    // Restarted here, so the frames spent on starting up and waiting for the connection are not
    // part of the match's figure.
    frames_ = 0;
    const int coinsBefore = Coins();
    const double flowStart = engine::Time::TimeSinceStart();
    // A provisional start, so that progress reported while the menu is still starting the match
    // counts from the click on Play. It is replaced once the match runs.
    matchStart_ = flowStart;
    const Clock::time_point wallStart = Clock::now();

    // The mode is set before the click, so that the match the menu starts is of that mode.
    gm_.currentGameMode = ModeOf(mode_);
    menu->ClickPlayButton();
    running_ = true;
    const bool started =
        StepUntil([this] { return gm_.currentGameState() == GameState::Game; }, kStartLimitSeconds);
    if (!started) {
        running_ = false;
        current_ = nullptr;
        Fail("match " + std::to_string(number) + ": the menu's Play did not start a match");
        return false;
    }
    // The match clock counts from here: the leave at full length and the "last_alive" test both
    // measure from this moment, not from the click.
    matchStart_ = engine::Time::TimeSinceStart();

    const bool ffa = gm_.currentGameMode == GameMode::FFA;
    const double length = MatchLength();
    // The limit leaves room beyond the clock: a 150 second match may run for 210 seconds before it
    // is given up.
    bool ended = StepUntil(
        [&] {
            if (over_ || left_)
                return true;
            // Teams has no end of its own and a Tag match may never be won: the human leaves at
            // the FFA clock's length, as a player leaves through the pause panel.
            if (!ffa && !leaveAsked_ && engine::Time::TimeSinceStart() - matchStart_ >= length) {
                // Set before the clicks, so that a matchLeft event raised during them is already
                // recorded as "left" rather than "tag_won", and so that the leave is asked for
                // only once.
                leaveAsked_ = true;
                gm_.context().services.pauseMenu->Pause();
                for (PauseScreen* pause : session_.scene().FindObjectsOfType<PauseScreen>(true))
                    pause->ClickExitPanelAnswer(true);
            }
            return false;
        },
        length + kEndLimitSeconds);
    if (ended && over_) {
        // The results panel's exit leads back to the menu.
        if (InGameUIManager* hud = InGameUIManager::instance()) {
            if (SuccessPanelCtrl* panel = hud->successPanel.Get())
                panel->ClickExit();
        }
    }
    // Skipped when the first wait already failed. Otherwise the way back to the menu gets its own
    // 60 seconds.
    ended =
        ended && StepUntil([this] { return gm_.currentGameState() == GameState::Menu; }, kEndLimitSeconds);
    running_ = false;
    current_ = nullptr;
    // Without a snapshot the record has no roster and no winner, so it is a failure even if the
    // menu was reached.
    if (!ended || !snapshotTaken_) {
        Fail("match " + std::to_string(number) + ": no end within " + Fixed(length + kEndLimitSeconds, 0) +
             " game seconds");
        return false;
    }
    if (InGameUIManager* hud = InGameUIManager::instance()) {
        if (PlayerStatisticPanel* panel = hud->playerStatisticPanel.Get(); panel && panel->IsShown())
            panel->ClickExit();
    }
    // Filled in here and not in Snapshot, because the steps between the end event and the menu
    // still add to these counts.
    for (std::size_t i = 0; i < out.roster.size() && i < activeFrames_.size(); ++i)
        out.roster[i].activeFrames = activeFrames_[i];
    out.frames = frames_;
    // Measured from the click on Play until the menu is back, so it is longer than the match's own
    // clock.
    out.simSeconds = engine::Time::TimeSinceStart() - flowStart;
    out.coinsPaid = Coins() - coinsBefore;
    out.wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - wallStart).count();
    return true;
}

// Copies the standings while the end event is being handled, before the game goes back to the
// menu. `leaver` is null for a completed match; otherwise that player's score is taken from
// `leaverScore`.
void Simulator::Snapshot(SimMatch& out, const PlayerController* leaver, int leaverScore) {
    snapshotTaken_ = true;
    out.roster.clear();
    const std::vector<PlayerController*> roster = gm_.Roster();
    std::vector<int> scores;
    for (std::size_t i = 0; i < roster.size(); ++i) {
        const PlayerController& p = *roster[i];
        SimRosterEntry e;
        e.index = static_cast<int>(i);
        e.name = p.name;
        e.human = p.playerType == PlayerController::PlayerType::Player;
        const BotBrain* brain = p.aiController.Get();
        // The human's row is the autopilot's; a bot without a brain is listed as 0. autopilot_ is
        // set by now, since PlayMatch checks it before it lets the handlers run.
        e.difficulty = e.human ? autopilot_->difficultyRow() : (brain ? brain->diffIdx : 0);
        e.score = &p == leaver ? leaverScore : p.currentScore();
        // The best score is never below the final one: a stored best of 40 with a leaver's score
        // of 55 gives 55.
        e.maxScore = std::max(p.maxScore, e.score);
        e.kills = i < kills_.size() ? kills_[i] : 0;
        e.deaths = i < deaths_.size() ? deaths_[i] : 0;
        e.coins = p.GetCoins;
        e.rank = p.Rank;
        e.level = p.curLevel();
        e.skin = static_cast<int>(p.SkinType());
        e.weapon = static_cast<int>(p.WeaponType());
        e.team = TeamName(p, gm_.currentGameMode);
        e.alive = !p.isDeath;
        // Pushed in roster order, so the positions RankByScore works with are roster indices.
        scores.push_back(e.score);
        out.roster.push_back(std::move(e));
    }
    const std::vector<int> order = MatchRules::RankByScore(scores);
    // An empty roster has no winner and gives -1, which TableRow shows as a dash.
    out.winnerIndex = order.empty() ? -1 : order.front();
    // A leave pays nothing: the coins are what a completion paid.
    if (leaver) {
        for (SimRosterEntry& e : out.roster)
            e.coins = 0;
    }
}

// Builds one object without a line break at its end. Free text such as player names must go
// through Quoted, or a quote mark in a name would break the JSON.
std::string Simulator::JsonLine(const SimMatch& m) {
    std::string s = "{\"match\":" + std::to_string(m.match) + ",\"mode\":" + Quoted(m.mode) +
                    ",\"seed\":" + std::to_string(m.seed) + ",\"sim_seconds\":" + Fixed(m.simSeconds, 3) +
                    ",\"frames\":" + std::to_string(m.frames) + ",\"wall_ms\":" + std::to_string(m.wallMs) +
                    ",\"end\":" + Quoted(m.end) + ",\"winner_index\":" + std::to_string(m.winnerIndex) +
                    ",\"coins_paid\":" + std::to_string(m.coinsPaid) + ",\"roster\":[";
    for (std::size_t i = 0; i < m.roster.size(); ++i) {
        const SimRosterEntry& e = m.roster[i];
        s += (i ? ",{" : "{");
        s += "\"index\":" + std::to_string(e.index) + ",\"name\":" + Quoted(e.name) +
             ",\"type\":" + Quoted(e.human ? "human" : "bot") +
             ",\"difficulty\":" + std::to_string(e.difficulty) + ",\"score\":" + std::to_string(e.score) +
             ",\"maxScore\":" + std::to_string(e.maxScore) + ",\"kills\":" + std::to_string(e.kills) +
             ",\"deaths\":" + std::to_string(e.deaths) + ",\"coins\":" + std::to_string(e.coins) +
             ",\"rank\":" + std::to_string(e.rank) + ",\"level\":" + std::to_string(e.level) +
             ",\"skin\":" + std::to_string(e.skin) + ",\"weapon\":" + std::to_string(e.weapon) +
             ",\"team\":" + Quoted(e.team) + ",\"alive\":" + (e.alive ? "true" : "false") + "}";
    }
    return s + "]}";
}

std::string Simulator::SummaryJsonLine(const std::vector<SimMatch>& matches, long long wallMs) {
    // The four known ends start at 0, so each is listed even when no match ended that way. The map
    // keeps its keys sorted, so their order is the same in every summary.
    std::map<std::string, int> ends{{"timeout", 0}, {"last_alive", 0}, {"tag_won", 0}, {"left", 0}};
    long frames = 0;
    long long coins = 0;
    for (const SimMatch& m : matches) {
        ++ends[m.end];
        frames += m.frames;
        coins += m.coinsPaid;
    }
    const double seconds = Seconds(matches);
    std::string s = "{\"summary\":{\"matches\":" + std::to_string(matches.size()) +
                    ",\"sim_seconds\":" + Fixed(seconds, 3) + ",\"frames\":" + std::to_string(frames) +
                    ",\"wall_ms\":" + std::to_string(wallMs) +
                    ",\"realtime_multiple\":" + Fixed(Multiple(seconds, wallMs), 1) +
                    ",\"coins_paid\":" + std::to_string(coins) + ",\"ends\":{";
    bool first = true;
    for (const auto& [end, count] : ends) {
        s += (first ? "" : ",") + Quoted(end) + ":" + std::to_string(count);
        first = false;
    }
    return s + "}}}";
}

// The column widths here match those of the format in TableRow; change both together.
std::string Simulator::TableHeader() {
    return "match  mode   end         game s  frames  wall ms  winner  coins  human score  kills  deaths";
}

std::string Simulator::TableRow(const SimMatch& m) {
    const SimRosterEntry* human = nullptr;
    for (const SimRosterEntry& e : m.roster)
        human = e.human ? &e : human;
    std::string winner = "-";
    // The -1 of an empty roster fails this check before it can be used as an index. A bot in
    // position 3 is shown as "#3".
    if (m.winnerIndex >= 0 && static_cast<std::size_t>(m.winnerIndex) < m.roster.size())
        winner = m.roster[static_cast<std::size_t>(m.winnerIndex)].human
                     ? "you"
                     : "#" + std::to_string(m.winnerIndex);
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%5d  %-5s  %-10s  %6.1f  %6ld  %7lld  %6s  %5d  %11d  %5d  %6d",
                  m.match, m.mode.c_str(), m.end.c_str(), m.simSeconds, m.frames, m.wallMs, winner.c_str(),
                  m.coinsPaid, human ? human->score : 0, human ? human->kills : 0, human ? human->deaths : 0);
    return buffer;
}

std::string Simulator::SummaryText(const std::vector<SimMatch>& matches, long long wallMs) {
    const double seconds = Seconds(matches);
    char buffer[256];
    // 450 game seconds in 1500 ms read as "450.0 game seconds in 1.50 s: 300x real time".
    std::snprintf(buffer, sizeof buffer, "%zu matches, %.1f game seconds in %.2f s: %.0fx real time",
                  matches.size(), seconds, static_cast<double>(wallMs) / 1000.0, Multiple(seconds, wallMs));
    return buffer;
}

namespace {

// Sums over the bots of one difficulty row or group; a bot counts once for each match it played.
// The means are worked out only when the text is written.
struct RowFigures {
    int bots = 0;
    long long score = 0;
    long long kills = 0;
    int firsts = 0;
};

// By difficulty row 0..9, then the groups 0-3, 4-6 and 7-9 as entries 10, 11 and 12.
std::vector<RowFigures> Balance(const std::vector<SimMatch>& matches) {
    std::vector<RowFigures> rows(13);
    for (const SimMatch& m : matches) {
        for (const SimRosterEntry& e : m.roster) {
            // The human is left out although it carries the autopilot's row, so the figures are
            // about bots alone.
            if (e.human || e.difficulty < 0 || e.difficulty > 9)
                continue;
            // Each bot is added twice, to its own row and to its group: difficulty 5 goes to
            // entries 5 and 11. Adding up all 13 entries would therefore count every bot twice.
            const int group = e.difficulty <= 3 ? 10 : (e.difficulty <= 6 ? 11 : 12);
            for (const int r : {e.difficulty, group}) {
                RowFigures& f = rows[static_cast<std::size_t>(r)];
                ++f.bots;
                f.score += e.score;
                f.kills += e.kills;
                f.firsts += e.index == m.winnerIndex ? 1 : 0;
            }
        }
    }
    return rows;
}

// `r` must be an index into Balance's 13 entries: 7 gives "7" and 11 gives "4-6".
std::string RowLabel(std::size_t r) {
    static constexpr const char* kGroups[] = {"0-3", "4-6", "7-9"};
    return r < 10 ? std::to_string(r) : kGroups[r - 10];
}

double Mean(long long total, int count) {
    return count > 0 ? static_cast<double>(total) / count : 0.0;
}

}  // namespace

std::string Simulator::BalanceText(const std::vector<SimMatch>& matches) {
    std::string s = "difficulty  bots  mean score  mean kills  first places\n";
    const std::vector<RowFigures> rows = Balance(matches);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const RowFigures& f = rows[r];
        if (f.bots == 0)
            continue;
        char buffer[160];
        // The percentage is the share of these bots' matches that ended in first place: 3 firsts
        // among 20 bots give 15.0%.
        std::snprintf(buffer, sizeof buffer, "%10s  %4d  %10.1f  %10.2f  %5d (%4.1f%%)\n",
                      RowLabel(r).c_str(), f.bots, Mean(f.score, f.bots), Mean(f.kills, f.bots), f.firsts,
                      100.0 * Mean(f.firsts, f.bots));
        s += buffer;
    }
    return s;
}

std::string Simulator::BalanceJsonLine(const std::vector<SimMatch>& matches) {
    std::string s = "{\"balance\":[";
    const std::vector<RowFigures> rows = Balance(matches);
    bool first = true;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const RowFigures& f = rows[r];
        if (f.bots == 0)
            continue;
        // The difficulty is written as a string, since a group label such as "4-6" is not a
        // number.
        s += std::string(first ? "" : ",") + "{\"difficulty\":" + Quoted(RowLabel(r)) +
             ",\"bots\":" + std::to_string(f.bots) + ",\"mean_score\":" + Fixed(Mean(f.score, f.bots), 2) +
             ",\"mean_kills\":" + Fixed(Mean(f.kills, f.bots), 3) +
             ",\"first_places\":" + std::to_string(f.firsts) + "}";
        // Cleared only after an entry is written, so skipped rows at the start leave no stray
        // comma.
        first = false;
    }
    return s + "]}";
}

}  // namespace app
