#pragma once
// TextureView: a texture owned by a cache, with its pixel size. Valid until the owning cache's next
// EndFrame(), so draw code uses it at once and never keeps it.

#include <SDL.h>
#include <glm/glm.hpp>

namespace engine {

struct TextureView {
    SDL_Texture* texture = nullptr;
    glm::ivec2 size{0};
};

}  // namespace engine
