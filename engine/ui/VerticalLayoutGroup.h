#pragma once
// VerticalLayoutGroup: stacks its active children top to bottom inside its rect with padding and
// spacing, each child keeping its own height. childAlignment picks left, centre or right placement
// (and upper, middle or lower for the stack as a whole); controlChildWidth stretches children to
// the padded width; fitHeightToContent resizes the group to its content (a list inside a scroll
// view). The UI system applies layouts before drawing and before routing pointer events, inner
// groups first.

#include "engine/core/Component.h"
#include "engine/render/TextAnchor.h"

namespace engine {

struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class VerticalLayoutGroup : public Component {
  public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool controlChildWidth = false;
    bool fitHeightToContent = false;

    /// Places the children now.
    void Apply();
};

}  // namespace engine
