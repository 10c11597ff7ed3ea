#pragma once
// The key of a pooled effect. The numbers are written in the scene data, so they never change.

enum class FxType : int {
    None = -1,
    fx_HitBlast1 = 0,
    fx_FecesSmoke = 1,
    fx_AfterGlow001 = 2,
    fx_SnowFire = 3,
    fx_BombExplosion = 4,
    fx_Windmill = 5,
    fx_LavalExplosion = 6,
    fx_circleExplosion = 7,
};

/// The type's name, as log lines give it.
const char* FxTypeName(FxType type);
