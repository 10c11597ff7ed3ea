/*
 * Asks fontconfig for a font per language pattern and opens the resulting faces through SDL_ttf
 * when first needed. faces_ and slots_ run in parallel, so one index names a face and its cached
 * font. Font, Has and usable go through Open, and FaceFor goes through Has, so an open failure is
 * remembered in one place. The destructor closes the fonts before it gives back the SDL_ttf
 * reference.
 */
#include "engine/render/FontChain.h"

#include "engine/core/Log.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <optional>

namespace engine {
namespace {

constexpr int kProbeSize = 16;

std::optional<FontChain::Face> Match(const char* pattern) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat)
        return std::nullopt;
    // Both substitutions must run before FcFontMatch, which expects the configuration's rules and
    // the defaults to be filled in.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    if (!match)
        return std::nullopt;
    std::optional<FontChain::Face> face;
    FcChar8* file = nullptr;
    int index = 0;
    // file points into match, so the path is copied into Face before match is destroyed below.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch)
            index = 0;
        face = FontChain::Face{reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(match);
    return face;
}

}  // namespace

std::vector<FontChain::Face> FontChain::DiscoverFaces() {
    std::vector<Face> faces;
    if (!FcInit()) {
        Log::Error("fontconfig could not start; text will not be drawn");
        return faces;
    }
    for (const char* pattern : {"sans-serif", "sans-serif:lang=ru", "sans-serif:lang=ko",
                                "sans-serif:lang=ja", "sans-serif:lang=zh-cn"}) {
        std::optional<Face> face = Match(pattern);
        // Fontconfig answers with its nearest font, so several patterns can give the same file and
        // index; the earliest place in the order is kept.
        if (face && std::find(faces.begin(), faces.end(), *face) == faces.end())
            faces.push_back(*face);
    }
    if (faces.empty())
        Log::Error("fontconfig found no fonts; text will not be drawn");
    return faces;
}

// The slots are sized from faces_, not from the moved-from parameter, which relies on faces_ being
// declared first.
FontChain::FontChain(std::vector<Face> faces) : faces_(std::move(faces)), slots_(faces_.size()) {
    // TTF_Init counts its callers, so each chain holds one reference and releases it when destroyed.
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_)
        Log::Error("cannot start the font renderer: {}", TTF_GetError());
}

FontChain::~FontChain() {
    slots_.clear();
    if (ttfStarted_)
        TTF_Quit();
}

TTF_Font* FontChain::Open(std::size_t face) {
    Slot& slot = slots_[face];
    // A failed face is not tried or logged again. When SDL_ttf did not start, this returns null
    // without marking the slot.
    if (slot.font || slot.failed || !ttfStarted_)
        return slot.font.get();
    slot.font.reset(TTF_OpenFontIndex(faces_[face].file.c_str(), kProbeSize, faces_[face].index));
    slot.size = kProbeSize;
    if (!slot.font) {
        slot.failed = true;
        Log::Error("cannot open the font {} (face {}): {}", faces_[face].file, faces_[face].index,
                   TTF_GetError());
    }
    return slot.font.get();
}

TTF_Font* FontChain::Font(std::size_t face, int pixelSize) {
    if (face >= faces_.size())
        return nullptr;
    TTF_Font* font = Open(face);
    if (!font)
        return nullptr;
    Slot& slot = slots_[face];
    // One font object serves all sizes of a face, so a pointer got at 24 is changed by a later
    // call for 32.
    if (slot.size != pixelSize && TTF_SetFontSize(font, pixelSize) == 0)
        slot.size = pixelSize;
    return font;
}

bool FontChain::Has(std::size_t face, char32_t codePoint) {
    if (face >= faces_.size())
        return false;
    TTF_Font* font = Open(face);
    return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(codePoint));
}

std::size_t FontChain::FaceFor(char32_t codePoint, std::size_t fallback) {
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        if (Has(i, codePoint))
            return i;
    }
    return fallback;
}

bool FontChain::usable() {
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        if (Open(i))
            return true;
    }
    return false;
}

}  // namespace engine
