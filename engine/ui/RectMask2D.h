#pragma once
// RectMask2D: clips the drawing of its object's children to its rect, and ignores pointer presses
// on them outside it (scroll view viewports).

#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {};

}  // namespace engine
