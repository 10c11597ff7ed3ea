/*
 * Passes text to and from SDL's clipboard, with a replaceable setter kept in one function-local
 * static. The setter is asked before SDL is touched, so it works without a video session; reading
 * has no such override.
 */
#include "engine/platform/Clipboard.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace engine {
namespace {

std::function<bool(const std::string&)>& TestSetter() {
    static std::function<bool(const std::string&)> setter;
    return setter;
}

}  // namespace

bool Clipboard::SetText(const std::string& text) {
    if (const auto& setter = TestSetter())
        return setter(text);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Log::Warning("clipboard: no window system; the text was not copied");
        return false;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning("clipboard: the text was not copied: {}", SDL_GetError());
        return false;
    }
    return true;
}

std::string Clipboard::GetText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return {};
    char* text = SDL_GetClipboardText();
    if (text == nullptr)
        return {};
    // SDL allocates this text and leaves freeing it to the caller, so it is copied before the
    // release.
    std::string out(text);
    SDL_free(text);
    return out;
}

void Clipboard::SetForTests(std::function<bool(const std::string&)> setter) {
    TestSetter() = std::move(setter);
}

}  // namespace engine
