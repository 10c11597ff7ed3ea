#include "engine/render/Renderable2D.h"

#include "engine/core/Scene.h"

namespace engine {

// The renderer walks the scene's list of renderables instead of searching the scene every frame.
void Renderable2D::Attached() {
    scene().Kept<Renderable2D>().Add(*this);
}

Renderable2D::~Renderable2D() {
    if (attachedToObject())
        scene().Kept<Renderable2D>().Remove(*this);
}

}  // namespace engine
