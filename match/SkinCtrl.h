#pragma once
// SkinCtrl: sits on each skin body; names the body image (the key the shop stores its colour under)
// and carries the legs' animation parameters.

#include "engine/core/Component.h"
#include "match/CharacterParts.h"

#include <string>

class SkinCtrl : public engine::Component {
  public:
    explicit SkinCtrl(std::string image = {}) : imageName(std::move(image)) {}
    /// Name of the body image, e.g. "skin1".
    std::string imageName;
    /// The legs' run speed parameter (1 while moving, times the boost factor).
    float legRunSpeed = 0.0f;
    /// The body's nodes, filled by its builder.
    SkinParts parts;
};
