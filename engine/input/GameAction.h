#pragma once
// GameAction: the named controls the game reads, whatever device produced them. Their names are the
// keys of the bindings file ("SteerUp", "Throw", ...), so renaming one changes the data format.

#include <array>
#include <optional>
#include <string_view>

namespace engine {

enum class GameAction {
    SteerUp,
    SteerDown,
    SteerLeft,
    SteerRight,
    Throw,
    Boost,
    Pause,
    ToggleFrameStats,
    ToggleFullscreen,
};

inline constexpr std::array<GameAction, 9> kAllGameActions = {
    GameAction::SteerUp,
    GameAction::SteerDown,
    GameAction::SteerLeft,
    GameAction::SteerRight,
    GameAction::Throw,
    GameAction::Boost,
    GameAction::Pause,
    GameAction::ToggleFrameStats,
    GameAction::ToggleFullscreen,
};

std::string_view GameActionName(GameAction action);
/// The action named `name` (exact spelling), or nothing.
std::optional<GameAction> ParseGameAction(std::string_view name);

}  // namespace engine
