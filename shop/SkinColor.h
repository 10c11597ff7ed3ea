#pragma once
// SkinColor: the colour the player chose for a skin, stored under the skin's body image name followed
// by "Color" (the key the match reads when it dresses the player). Colours come from the match
// controller's palette; a skin with no stored colour wears the palette's first one, as in a match.

#include "common/GameTypes.h"
#include "engine/core/Color.h"

#include <string>
#include <vector>

namespace SkinColor {

/// The body image's name for a skin ("skin1"), empty when the match has no body for it.
std::string ImageName(SKINTYPE type);
/// The stored-settings key of a skin's colour ("skin1Color").
std::string Key(SKINTYPE type);
/// The match controller's palette (empty without a match controller).
const std::vector<engine::Color>& Palette();
/// The colour a skin wears.
engine::Color Stored(SKINTYPE type);
/// The first palette entry equal to `color`, 0 when none is.
int IndexOf(const engine::Color& color, const std::vector<engine::Color>& palette);
bool Same(const engine::Color& a, const engine::Color& b);

}  // namespace SkinColor
