#pragma once
// Utilities: store-side helpers. RateApp sends the player to the game's store page; the desktop has
// no store application, so it is the https page of the application record, handed to the checked
// link opener (never a store-app scheme, which no desktop browser can open).

namespace Zanth {

class Utilities {
  public:
    /// Opens the store page; false (logged) when there is none or the opener refused it.
    static bool RateApp();
};

}  // namespace Zanth
