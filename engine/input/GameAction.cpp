/*
 * Converts between actions and their names, with the switch as the single source of spelling for
 * both directions.
 */
#include "engine/input/GameAction.h"

namespace engine {

std::string_view GameActionName(GameAction action) {
    switch (action) {
        case GameAction::SteerUp:
            return "SteerUp";
        case GameAction::SteerDown:
            return "SteerDown";
        case GameAction::SteerLeft:
            return "SteerLeft";
        case GameAction::SteerRight:
            return "SteerRight";
        case GameAction::Throw:
            return "Throw";
        case GameAction::Boost:
            return "Boost";
        case GameAction::Pause:
            return "Pause";
        case GameAction::ToggleFrameStats:
            return "ToggleFrameStats";
        case GameAction::ToggleFullscreen:
            return "ToggleFullscreen";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

// Compares against the name of each entry in kAllGameActions, so an action missing from that array
// would not parse. An empty name matches nothing.
std::optional<GameAction> ParseGameAction(std::string_view name) {
    for (GameAction action : kAllGameActions) {
        if (GameActionName(action) == name)
            return action;
    }
    return std::nullopt;
}

}  // namespace engine
