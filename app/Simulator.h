#pragma once
// Simulator: whole matches played headless through the game's own flow, as fast as the machine
// allows: the menu's Play (with its connection step), the match start with its rejoin rule, the
// clock or the end rules, the results panel closed, back in the menu. Bots play as always; the
// human is steered by the autopilot at a fixed difficulty row. A Teams match, which has no end of
// its own, is left after the FFA clock's length; so is a Tag match no colour has won by then.
// Each match reseeds the random generator from the run's seed, so a run repeats exactly.

#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GameManager;
class PlayerController;

namespace Zanth::Ads {
class AdOverlay;
}

namespace app {

class Session;
class SimAutopilot;

struct SimRosterEntry {
    int index = 0;
    std::string name;
    bool human = false;
    int difficulty = 0;
    int score = 0;
    int maxScore = 0;
    int kills = 0;
    int deaths = 0;
    int coins = 0;
    int rank = 0;
    int level = 0;
    int skin = 0;
    int weapon = 0;
    std::string team;  // the side in Teams, the colour in Tag, empty in FFA
    bool alive = false;
    /// Frames of the match this character spent in the arena, alive (not printed).
    long activeFrames = 0;
};

struct SimMatch {
    int match = 0;
    std::string mode;
    std::uint64_t seed = 0;
    double simSeconds = 0.0;
    long frames = 0;
    long long wallMs = 0;
    std::string end;  // timeout, last_alive, tag_won or left
    int winnerIndex = -1;
    int coinsPaid = 0;
    std::vector<SimRosterEntry> roster;
};

class Simulator : public engine::Object {
  public:
    static constexpr int kAutopilotRow = 5;
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    Simulator(Session& session, std::string mode, std::uint64_t seed, int autopilotRow = kAutopilotRow);
    ~Simulator() override;

    /// Plays match number `number` (1-based) from the menu back to the menu; false, with error(),
    /// when the flow broke (no start, no end within the time limit).
    bool PlayMatch(int number, SimMatch& out);
    const std::string& error() const { return error_; }
    /// Game time of a match (the FFA clock's length), seconds.
    double MatchLength() const;

    static std::string JsonLine(const SimMatch& match);
    static std::string SummaryJsonLine(const std::vector<SimMatch>& matches, long long wallMs);
    static std::string TableHeader();
    static std::string TableRow(const SimMatch& match);
    static std::string SummaryText(const std::vector<SimMatch>& matches, long long wallMs);
    /// The bots' mean score, kills and first places by difficulty row (and by the groups 0-3, 4-6,
    /// 7-9), as readable lines or as one JSON line.
    static std::string BalanceText(const std::vector<SimMatch>& matches);
    static std::string BalanceJsonLine(const std::vector<SimMatch>& matches);

    /// Called after every frame of a match with the match's game seconds so far (progress lines).
    std::function<void(double)> onProgress;

  private:
    void Listen();
    void DrainWebRequests();
    void Step();
    bool StepUntil(const std::function<bool()>& done, double limitSeconds);
    bool WaitForConnection();
    void Snapshot(SimMatch& out, const PlayerController* leaver, int leaverScore);
    void Fail(std::string message);

    Session& session_;
    GameManager& gm_;
    std::string mode_;
    std::uint64_t seed_;
    int autopilotRow_;
    SimAutopilot* autopilot_ = nullptr;
    std::string error_;

    // The running match, as its events tell it.
    bool running_ = false;
    bool over_ = false;
    bool left_ = false;
    bool leaveAsked_ = false;
    long frames_ = 0;
    std::vector<int> kills_, deaths_;
    std::vector<long> activeFrames_;
    // The ad overlays of the scene, found once (they live as long as the scene).
    std::vector<engine::WeakRef<Zanth::Ads::AdOverlay>> adOverlays_;
    bool adOverlaysFound_ = false;
    SimMatch* current_ = nullptr;
    double matchStart_ = 0.0;
    bool snapshotTaken_ = false;
};

}  // namespace app
