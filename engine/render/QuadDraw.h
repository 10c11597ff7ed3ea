#pragma once
// QuadDraw: one image quad for the renderer, in output pixels: the whole unrotated rectangle, the
// rotation centre inside it, a turn, mirroring, a tint and the part of the image shown (fills).

#include "engine/core/Color.h"

#include <SDL.h>
#include <glm/glm.hpp>

namespace engine {

struct QuadDraw {
    /// The full quad before rotation; origin top-left, y down.
    SDL_FRect dst{0, 0, 0, 0};
    /// Rotation centre relative to dst's top-left corner.
    SDL_FPoint pivot{0, 0};
    /// Counter-clockwise degrees as seen on screen.
    float angle = 0.0f;
    bool flipX = false;
    bool flipY = false;
    Color color{1, 1, 1, 1};
    /// The shown part of the image in image space, (0, 0) bottom-left to (1, 1) top-right; the rest of
    /// dst stays empty, so fills keep their place.
    glm::vec2 uvMin{0.0f, 0.0f};
    glm::vec2 uvMax{1.0f, 1.0f};
};

/// Where a radial fill starts.
enum class RadialOrigin { Bottom, Right, Top, Left };

}  // namespace engine
