/*
 * Lays out and draws UTF-8 text with several fonts. Assign turns the text into code points with a
 * face each, Runs groups neighbours of one face, and Layout breaks the glyphs into measured lines.
 * Measure and Render both start from Layout, so they agree on line breaks and line height.
 * Positions passed between these helpers are half-open ranges of glyph indices, not byte offsets.
 */
#include "engine/render/TextRasterizer.h"

#include "engine/core/Log.h"
#include "engine/render/Utf8.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {
namespace {

// Longer sides are cut at this limit, which bounds a surface to 8192 x 8192 x 4 bytes, or 256 MiB.
constexpr int kMaxSurfaceSide = 8192;

// U+3000 is the full-width space of CJK text; it is trimmed at line ends like an ordinary space.
bool IsSpace(char32_t cp) {
    return cp == U' ' || cp == 0x3000;
}

// Scripts written without spaces may break between any two characters.
bool IsCjk(char32_t cp) {
    // Hangul syllables (from U+AC00) lie outside these ranges, so Korean text breaks at its
    // spaces.
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

}  // namespace

// The face chosen for one character is passed on as the current face for the next, so the result
// depends on the order of the text. A newline keeps its place as a glyph because Layout splits
// paragraphs on it.
std::vector<TextRasterizer::Glyph> TextRasterizer::Assign(std::string_view utf8) {
    std::vector<Glyph> glyphs;
    std::size_t current = 0;
    for (char32_t cp : Utf8::Decode(utf8)) {
        if (cp == U'\t')
            cp = U' ';
        // Other control characters are dropped, so "\r\n" acts as a single line break.
        if (cp < 0x20 && cp != U'\n')
            continue;
        std::size_t face = current;
        if (cp != U'\n') {
            // Spaces stay in the run they follow when its face has them, so runs do not split at words.
            const bool keep = IsSpace(cp) && fonts_.Has(current, cp);
            face = keep ? current : fonts_.FaceFor(cp, current);
            current = face;
        }
        glyphs.push_back({cp, face});
    }
    return glyphs;
}

std::vector<TextRasterizer::Run> TextRasterizer::Runs(const std::vector<Glyph>& glyphs, std::size_t from,
                                                      std::size_t to) const {
    std::vector<Run> runs;
    for (std::size_t i = from; i < to; ++i) {
        // A newline neither adds text nor ends a run: "a\nb" in one face comes out of SplitRuns as
        // the single run "ab".
        if (glyphs[i].cp == U'\n')
            continue;
        if (runs.empty() || runs.back().face != glyphs[i].face)
            runs.push_back({glyphs[i].face, {}});
        Utf8::Append(runs.back().text, glyphs[i].cp);
    }
    return runs;
}

std::vector<TextRasterizer::Run> TextRasterizer::SplitRuns(std::string_view utf8) {
    const std::vector<Glyph> glyphs = Assign(utf8);
    return Runs(glyphs, 0, glyphs.size());
}

// Measures run by run, as Render draws, so the sum matches the distance Render advances. A run
// whose font is missing adds nothing here and is skipped there.
int TextRasterizer::Width(const std::vector<Glyph>& glyphs, std::size_t from, std::size_t to, int size) {
    int total = 0;
    for (const Run& run : Runs(glyphs, from, to)) {
        TTF_Font* font = fonts_.Font(run.face, size);
        int w = 0;
        int h = 0;
        if (font && TTF_SizeUTF8(font, run.text.c_str(), &w, &h) == 0)
            total += w;
    }
    return total;
}

TextRasterizer::Block TextRasterizer::Layout(std::string_view utf8, const TextStyle& style) {
    Block block;
    const int size = std::clamp(style.pixelSize, kMinPixelSize, kMaxPixelSize);
    const std::vector<Glyph> glyphs = Assign(utf8);
    if (glyphs.empty())
        return block;
    // The tallest metrics in the whole block apply to each line, so lines stay evenly spaced even
    // when only one of them uses a taller fallback face.
    int lineSkip = 0;
    for (const Glyph& g : glyphs) {
        if (TTF_Font* font = fonts_.Font(g.face, size)) {
            lineSkip = std::max(lineSkip, TTF_FontLineSkip(font));
            block.ascent = std::max(block.ascent, TTF_FontAscent(font));
        }
    }
    // A line skip of 40 with spacing 1.25 gives 50 pixels; spacing 0 is raised to 0.1 and gives 4.
    // The minimum of 1 keeps the height positive when no font could be opened.
    block.lineHeight =
        std::max(1, static_cast<int>(std::lround(lineSkip * std::max(0.1f, style.lineSpacing))));

    const auto trimEnd = [&](std::size_t from, std::size_t to) {
        while (to > from && IsSpace(glyphs[to - 1].cp))
            --to;
        return to;
    };
    // Spaces at the end are removed before measuring, so centred and right-aligned lines are
    // placed by their visible text.
    const auto emit = [&](std::size_t from, std::size_t to) {
        to = trimEnd(from, to);
        Line line{Runs(glyphs, from, to), Width(glyphs, from, to, size)};
        block.width = std::max(block.width, line.width);
        block.lines.push_back(std::move(line));
    };

    std::size_t p0 = 0;
    // The bound includes glyphs.size() so that text ending in a newline gets its last, empty line:
    // "a\n" makes two lines.
    while (p0 <= glyphs.size()) {
        std::size_t p1 = p0;
        while (p1 < glyphs.size() && glyphs[p1].cp != U'\n')
            ++p1;
        std::size_t start = p0;
        if (style.wrapWidth > 0) {
            // Indices where a new line may start, in rising order, closed by the paragraph's end.
            // In "aa bb cc" they are 3, 6 and 8.
            std::vector<std::size_t> breaks;
            for (std::size_t b = p0 + 1; b < p1; ++b) {
                if (IsSpace(glyphs[b - 1].cp) || IsCjk(glyphs[b - 1].cp) || IsCjk(glyphs[b].cp))
                    breaks.push_back(b);
            }
            breaks.push_back(p1);
            std::optional<std::size_t> fit;
            // Greedy filling: fit holds the furthest break that still fits. With 10 pixel
            // characters and a wrap width of 50, "aa bb cc" fits up to break 3, then 6 ("aa bb" is
            // exactly 50), but not 8, so "aa bb" is emitted and "cc" starts the next line.
            for (std::size_t k = 0; k < breaks.size();) {
                const std::size_t b = breaks[k];
                // Skipping spaces after a wrap can carry start past later breaks; those would give
                // an empty range.
                if (b <= start) {
                    ++k;
                    continue;
                }
                if (Width(glyphs, start, trimEnd(start, b), size) <= style.wrapWidth) {
                    fit = b;
                    ++k;
                    continue;
                }
                // A single word wider than the box stays whole and overflows.
                const std::size_t end = fit ? *fit : b;
                // When an earlier break was used, k stays put, so the break that did not fit is
                // tried again from the new start. Without a fit the line already ended at b, so k
                // moves on.
                if (!fit)
                    ++k;
                emit(start, end);
                start = end;
                while (start < p1 && IsSpace(glyphs[start].cp))
                    ++start;
                fit.reset();
            }
        }
        // Emits what is left after wrapping, or the whole paragraph when wrapping is off. The
        // second test gives an empty paragraph its blank line, while a paragraph used up by the
        // loop adds none.
        if (start < p1 || start == p0)
            emit(start, p1);
        p0 = p1 + 1;
    }
    return block;
}

glm::ivec2 TextRasterizer::Measure(std::string_view utf8, const TextStyle& style) {
    const Block block = Layout(utf8, style);
    return {block.width, block.lineHeight * static_cast<int>(block.lines.size())};
}

SurfacePtr TextRasterizer::Render(std::string_view utf8, const TextStyle& style) {
    const Block block = Layout(utf8, style);
    const int height = block.lineHeight * static_cast<int>(block.lines.size());
    // Text of nothing but spaces ends here too: it has a line, but trimming leaves a width of 0.
    if (block.lines.empty() || block.width <= 0 || height <= 0)
        return nullptr;
    const int width = std::min(block.width, kMaxSurfaceSide);
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, std::min(height, kMaxSurfaceSide), 32,
                                                  SDL_PIXELFORMAT_ARGB8888));
    if (!out)
        return nullptr;
    // Transparent white, so blending glyph edges onto it keeps them white instead of greying them.
    SDL_FillRect(out.get(), nullptr, 0x00FFFFFFu);
    const int size = std::clamp(style.pixelSize, kMinPixelSize, kMaxPixelSize);
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        const Line& line = block.lines[i];
        // A 140 pixel line in a 200 pixel block starts at 0, 30 or 60 for alignment 0, 0.5 or 1.
        int x =
            static_cast<int>(std::lround((block.width - line.width) * std::clamp(style.align, 0.0f, 1.0f)));
        const int baseline = static_cast<int>(i) * block.lineHeight + block.ascent;
        for (const Run& run : line.runs) {
            TTF_Font* font = fonts_.Font(run.face, size);
            if (!font)
                continue;
            SurfacePtr drawn(TTF_RenderUTF8_Blended(font, run.text.c_str(), white));
            int advance = 0;
            int h = 0;
            // Measured apart from the drawn surface, so later runs keep their place even if
            // drawing this one fails.
            TTF_SizeUTF8(font, run.text.c_str(), &advance, &h);
            if (drawn) {
                // Blending keeps pixels already drawn where a run's surface overlaps its
                // neighbour; a plain copy would overwrite them with transparent ones.
                SDL_SetSurfaceBlendMode(drawn.get(), SDL_BLENDMODE_BLEND);
                // Subtracting the face's own ascent puts faces on one baseline: with a block
                // ascent of 30, a face of ascent 24 starts 6 pixels lower.
                SDL_Rect dst{x, baseline - TTF_FontAscent(font), drawn->w, drawn->h};
                SDL_BlitSurface(drawn.get(), nullptr, out.get(), &dst);
            }
            x += advance;
        }
    }
    return out;
}

}  // namespace engine
