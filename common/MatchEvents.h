#pragma once
// MatchEvents: the moments of a match that several features care about. Each is a multicast event:
// a feature subscribes with its own object as owner (`events.kill.Subscribe(*this, ...)`), so a
// second listener never replaces the first and a listener that is destroyed stops hearing by itself.
// All are raised synchronously on the main thread, after the match has updated its own state.

#include "common/MatchModes.h"
#include "engine/core/Event.h"

#include <string>

class PlayerController;

struct KillEvent {
    PlayerController& killer;
    PlayerController& victim;
};

/// A character lost its last heart (`left`: it was removed by leaving the match, not by a weapon).
struct DeathEvent {
    PlayerController& victim;
    bool left;
};

/// A character survived a hit that cost it a heart.
struct DamageEvent {
    PlayerController& victim;
    PlayerController& attacker;
};

struct LevelUpEvent {
    PlayerController& player;
    int level;
};

/// A character took a pick-up; `tag` names its kind ("Heart", "RandomItem", ...).
struct PickUpEvent {
    PlayerController& player;
    const std::string& tag;
};

struct ScoreEvent {
    PlayerController& player;
    int score;
};

struct MatchStartEvent {
    GameMode mode;
    /// The same mode again: the bots kept their names, difficulty, colours and scores.
    bool rejoin;
    /// The FFA clock's length (zero in the other modes).
    int minutes;
    int seconds;
};

/// An FFA match was completed (time-out or last one alive).
struct MatchOverEvent {
    GameMode mode;
    /// 1 when the human placed first, else 0.
    int firstPlace;
    int kills;
    int coins;
};

/// The human left the match (pause panel, lost connection or long absence), before the state
/// returns to the menu.
struct MatchLeftEvent {
    GameMode mode;
    int lastScore;
    int kills;
    float timeAlive;
    const std::string& murdererName;
};

struct StateChangeEvent {
    GameState state;
};

struct MatchEvents {
    /// The controller finished its start-up (roster spawned, state Menu): features start theirs.
    engine::Event<> controllerStarted;
    engine::Event<const StateChangeEvent&> stateChanged;
    /// Raised as a match starts, before the human spawns: features ready their match parts.
    engine::Event<const MatchStartEvent&> matchStart;
    engine::Event<const MatchOverEvent&> matchOver;
    engine::Event<const MatchLeftEvent&> matchLeft;
    /// Any match ended (the human's results follow): skills and weather end with it.
    engine::Event<> gameOver;
    /// The human's leave has run its course (its death animation): the pause button may be used again.
    engine::Event<> leaveFinished;
    /// The roster was re-rolled for a new mode.
    engine::Event<> rosterChanged;
    /// The arena bounds changed (reset or shrinking).
    engine::Event<> arenaChanged;
    engine::Event<const KillEvent&> kill;
    engine::Event<const DeathEvent&> death;
    engine::Event<const DamageEvent&> damaged;
    engine::Event<const LevelUpEvent&> levelUp;
    engine::Event<const PickUpEvent&> pickUp;
    engine::Event<const ScoreEvent&> scoreChanged;
    /// The left match asks the menu to offer the rate-us panel.
    engine::Event<> rateUsRequested;
};
