#pragma once
// Text: a UI label. fontSize is in canvas units (reference pixels), so text scales with its canvas;
// alignment places the block in the rect; with wrap, lines break to the rect's width, otherwise each
// paragraph stays on one line and may overflow. Any script the font chain covers (Latin, Cyrillic,
// Hangul, CJK) can be mixed in one string.

#include "engine/render/TextAnchor.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

class Text : public Graphic {
  public:
    std::string text;
    float fontSize = 40.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;

    Text() { raycastTarget = false; }

    void DrawUi(Renderer& renderer, const UiDrawContext& ctx) override;
};

}  // namespace engine
