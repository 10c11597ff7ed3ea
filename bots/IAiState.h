#pragma once
// IAiState: one behaviour of a bot. The controller steps the current state every frame and asks it
// for transitions; each state knows what leaving it for another one costs (turn-only off, a boost).

class AiController;

class IAiState {
  public:
    explicit IAiState(AiController& ai) : ai(ai) {}
    virtual ~IAiState() = default;
    virtual void UpdateState() = 0;
    virtual void ToPatrolState() = 0;
    virtual void ToAttackState() = 0;
    virtual void ToAvoidingState() = 0;

    AiController& ai;

  protected:
    /// The move direction is refreshed at most this often.
    static constexpr float kRefreshSeconds = 0.2f;
    /// A whole number drawn uniformly from 1 to 99, for the boost chances.
    static int Draw();
    /// Seconds since the arena was loaded.
    static float LevelTime();
};
