#pragma once
// Skills a character can hold: one active skill (it changes the next throws) and passive skills.

enum class ActiveSkillType { None = 0, AddAtk = 1, Frozen = 2 };
enum class PasstiveSkillType { None = 0, BlackHoleShield = 1, FireDistenceDouble = 2, Sucker = 3 };
