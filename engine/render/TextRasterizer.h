#pragma once
// TextRasterizer: turns UTF-8 text into a white surface with straight alpha (tinted later by the
// texture colour), using a FontChain: each code point is drawn with the first face that has it, runs
// of one face share a baseline, lines break at '\n' and, with a wrap width, between words (and
// between CJK characters, which have no spaces).

#include "engine/render/FontChain.h"
#include "engine/render/SdlHandles.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextStyle {
    int pixelSize = 32;
    /// Lines longer than this many pixels wrap; 0 keeps each paragraph on one line.
    int wrapWidth = 0;
    /// Line alignment inside the block: 0 left, 0.5 centre, 1 right.
    float align = 0.0f;
    float lineSpacing = 1.0f;
};

class TextRasterizer {
  public:
    struct Run {
        std::size_t face = 0;
        std::string text;
    };

    explicit TextRasterizer(FontChain& fonts) : fonts_(fonts) {}

    /// The text split into runs of one face each, in order.
    std::vector<Run> SplitRuns(std::string_view utf8);
    /// The drawn text; null for empty text or when no font is usable.
    SurfacePtr Render(std::string_view utf8, const TextStyle& style);
    /// Width and height Render would produce.
    glm::ivec2 Measure(std::string_view utf8, const TextStyle& style);

    static constexpr int kMinPixelSize = 2;
    static constexpr int kMaxPixelSize = 512;

  private:
    struct Glyph {
        char32_t cp;
        std::size_t face;
    };
    struct Line {
        std::vector<Run> runs;
        int width = 0;
    };
    struct Block {
        std::vector<Line> lines;
        int lineHeight = 0;
        int ascent = 0;
        int width = 0;
    };

    std::vector<Glyph> Assign(std::string_view utf8);
    Block Layout(std::string_view utf8, const TextStyle& style);
    int Width(const std::vector<Glyph>& glyphs, std::size_t from, std::size_t to, int size);
    std::vector<Run> Runs(const std::vector<Glyph>& glyphs, std::size_t from, std::size_t to) const;

    FontChain& fonts_;
};

}  // namespace engine
