#pragma once
// CharacterTemplates: the builders of a character, of its skin bodies and of its weapons, made from
// the scene values. A character is a body (circle collider), the "character" node that carries the skin
// and scales with size, the aim nodes, the name plate and the heart row.

#include "common/GameTypes.h"
#include "engine/core/Scene.h"
#include "match/GameSettings.h"

namespace CharacterTemplates {

/// Sorting orders of the arena's layers of drawing.
constexpr int kFloorOrder = -100;
constexpr int kWallOrder = -50;
constexpr int kBodyOrder = 10;
constexpr int kWeaponOrder = 12;
constexpr int kPlateOrder = 30;

engine::GameObject& BuildCharacter(engine::Scene& scene, const CharacterSettings& settings);
engine::GameObject& BuildSkinBody(engine::Scene& scene, const SkinTemplateSettings& skin, float bodyRadius);
engine::GameObject& BuildWeapon(engine::Scene& scene, const WeaponTemplateSettings& weapon);

/// Template lists for the match controller: skins by type - 1, weapons by WEAPONTYPE.
std::vector<engine::Template> SkinTemplates(const GameSettings& settings);
std::vector<engine::Template> WeaponTemplates(const GameSettings& settings);

}  // namespace CharacterTemplates
