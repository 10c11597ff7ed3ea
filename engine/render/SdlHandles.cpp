/*
 * Closes fonts through SDL_ttf, keeping its header out of SdlHandles.h.
 */
#include "engine/render/SdlHandles.h"

#include <SDL_ttf.h>

namespace engine {

void SdlDeleter::operator()(TTF_Font* f) const {
    TTF_CloseFont(f);
}

}  // namespace engine
