#pragma once
// The match's modes and states. Their numbers are stored and reported, so they never change.

/// FFA on a clock, two teams, or tag. `Last` is never selectable: it means "no previous mode".
enum class GameMode { FFA = 0, Teams = 1, Tag = 2, Last = 3 };
/// The menu and the match are two states of the one arena scene.
enum class GameState { Menu = 0, Game = 1 };
