#pragma once
// Skills a character can hold: one active skill (it changes the next throws) and passive skills; and the
// weather effects a mystery item can put on the player instead.

enum class ActiveSkillType { None = 0, AddAtk = 1, Frozen = 2 };
enum class PasstiveSkillType { None = 0, BlackHoleShield = 1, FireDistenceDouble = 2, Sucker = 3 };
enum class EffectType { None = 0, Dark = 1, Fog = 2, Hail = 3 };
