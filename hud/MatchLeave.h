#pragma once
// MatchLeave: takes one character out of the running match for good, as the pause panel's leave and
// the end of a Tag match do. A living character takes a hit without attacker (its leaving death
// runs its course). A dead one, dying or waiting to respawn, is not killed a second time: once its
// death animation is over its pending respawn is cancelled, and for the human the leave finishes
// there, with its score, kills and murderer as they stood.

namespace engine {
class Component;
}
class PlayerController;

class MatchLeave {
  public:
    /// `host` (an object that stays active) waits out a death animation still running.
    static void Leave(PlayerController& character, engine::Component& host);
};
