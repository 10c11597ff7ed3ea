#pragma once
// AttributesManager: the human player's equipment modifiers, written when a skin or weapon is put on
// and read whenever the player's derived stats are worked out. Everything starts at 0. Reach it as
// Singleton<AttributesManager>::Instance().

class AttributesManager {
  public:
    float perAddMoveSpeed = 0.0f;       // skin: MoveSpeed / 20; speed * (1 + value)
    float perAddPlayerSize = 0.0f;      // size * (1 + value); no equipment sets it
    float preAddAttackDistance = 0.0f;  // weapon: (AtkDistance - 2) / 10; distance = 10 * (1 + value)
    float preFireFlyTime = 0.0f;        // weapon: (FlySpeed - 3) / 10; flight time * (1 - value)

    /// Hearts given to every character at spawn (a bot's capped at 4) and the human's health cap;
    /// the skin's LifeCap once one is worn.
    int HealthCap() const { return healthCap_; }
    void SetHealthCap(int value) { healthCap_ = value; }

  private:
    int healthCap_ = 0;
};
