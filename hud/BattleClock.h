#pragma once
// BattleClock: the FFA match clock. Started with a length, it counts down in game seconds, so a pause
// (time scale 0) holds it and a seeded headless run ends at the same frame every time. Each update
// gives the "mm:ss" text of the time left (whole minutes and seconds, the fractions dropped), says
// once when the time left reads 0:10, and once when it reads 0:00; after that, or after Stop, it is
// silent until started again.

#include <string>

class BattleClock {
  public:
    struct Tick {
        std::string text;
        /// The time left reads 0:10 for the first time since the start.
        bool warning = false;
        /// The time is up (reported once).
        bool timeOut = false;
    };

    void Start(double now, int minutes, int seconds);
    /// The match completed or was left: no more ticks.
    void Stop() { running_ = false; }
    bool running() const { return running_; }

    /// Nothing (an empty text) while stopped.
    Tick Update(double now);

  private:
    double end_ = 0.0;
    bool running_ = false;
    bool warned_ = true;
};
