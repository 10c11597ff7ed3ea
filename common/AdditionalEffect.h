#pragma once
// The effect one flight of a weapon carries.

enum class AdditionalEffect { None = 0, AddAtk = 1, FrozenMove = 2 };
