#pragma once
// FontChain: the faces text is drawn with, in order of preference, as fontconfig picks them for Latin
// ("sans-serif"), Cyrillic, Korean, Japanese and Chinese. SDL2_ttf has no glyph fallback, so text is
// split into runs, each drawn with the first face that has its glyphs. A .ttc collection is opened
// at the face index fontconfig names. Fonts open lazily, one per face, resized as needed.

#include "engine/render/SdlHandles.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class FontChain {
  public:
    struct Face {
        std::string file;
        int index = 0;
        bool operator==(const Face&) const = default;
    };

    /// The faces fontconfig offers for the chain's languages, without repeats.
    static std::vector<Face> DiscoverFaces();

    explicit FontChain(std::vector<Face> faces = DiscoverFaces());
    ~FontChain();
    FontChain(const FontChain&) = delete;
    FontChain& operator=(const FontChain&) = delete;

    const std::vector<Face>& faces() const { return faces_; }
    /// Face `face` set to `pixelSize`; null when it cannot be opened (logged once).
    TTF_Font* Font(std::size_t face, int pixelSize);
    /// True when face `face` has a glyph for `codePoint`.
    bool Has(std::size_t face, char32_t codePoint);
    /// The first face with a glyph for `codePoint`, or `fallback` when none has one.
    std::size_t FaceFor(char32_t codePoint, std::size_t fallback = 0);
    /// True when at least one face opens.
    bool usable();

  private:
    struct Slot {
        FontPtr font;
        int size = 0;
        bool failed = false;
    };
    TTF_Font* Open(std::size_t face);

    std::vector<Face> faces_;
    std::vector<Slot> slots_;
    bool ttfStarted_ = false;
};

}  // namespace engine
