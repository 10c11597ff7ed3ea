#pragma once
// Identities shared by the match, the shop and the profile. The numbers are stored in the profile (a
// skin's id is its SKINTYPE number, a weapon's id its WEAPONTYPE number) and written in the data
// tables, so they never change.

enum class SKINTYPE : int {
    None = 0,
    Skin1 = 1,
    Skin2 = 2,
    Skin3 = 3,
    Skin4 = 4,
    Skin5 = 5,
    Max = 6,
};

enum class WEAPONTYPE : int {
    Shit = 0,
    Circle = 1,
    Bomb = 2,
    Windmill = 3,
    LavaBall = 4,
    Max = 5,  // end of the ordinary kinds; no weapon of its own
    Hammer = 6,
    Other = 100,  // no kind chosen yet, so the first choice always arms the ring
};
