#pragma once
// FxTemplates: the builders of the arena's effects, one per FxType, made from FxSettings. Every
// effect is built hidden; the FxManager shows it where it is played.

#include "weapons/FxManager.h"
#include "weapons/FxSettings.h"

namespace FxTemplates {

/// Sorting order of effects: above the bodies and weapons, under the name plates.
constexpr int kFxOrder = 20;

FxManager::TemplateList Make(const FxSettings& settings);
/// The shipped effects (scene data "Effects"; built-in values when it is missing or does not fit).
FxManager::TemplateList Shipped();
FxSettings LoadSettings();

}  // namespace FxTemplates
