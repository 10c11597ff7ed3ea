#include "shell/ScratchDrawable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Zanth {
namespace {

std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// An ARGB8888 copy of a sprite's pixels: raster sprites are copied, vector ones drawn at their size.
engine::SurfacePtr RasterCopy(const engine::Sprite& sprite) {
    if (SDL_Surface* pixels = sprite.surface())
        return engine::SurfacePtr(SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_ARGB8888, 0));
    if (const engine::SvgDocument* svg = sprite.svg()) {
        const glm::ivec2 size = glm::round(sprite.pixelSize());
        return svg->Rasterize(size.x, size.y);
    }
    return nullptr;
}

}  // namespace

void ScratchDrawable::Awake() {
    Prepare();
}

bool ScratchDrawable::Prepare() {
    if (copy_)
        return true;
    if (preparedFailed_)
        return false;
    engine::SpriteRenderer* renderer = gameObject().GetComponent<engine::SpriteRenderer>();
    if (!renderer || !renderer->sprite)
        return false;  // tried again once the renderer has a sprite
    engine::SurfacePtr pixels = RasterCopy(*renderer->sprite);
    if (!pixels || pixels->w <= 0 || pixels->h <= 0) {
        engine::Log::Error("scratch surface {}: its image has no pixels to paint", gameObject().name());
        preparedFailed_ = true;
        return false;
    }
    renderer_ = renderer;
    original_ = renderer->sprite;
    // The copy keeps the drawn size and pivot of the original, whatever its pixel size.
    const float ppu = static_cast<float>(pixels->w) / original_->worldSize().x;
    copy_ = engine::Sprite::FromSurface(std::move(pixels), original_->name() + "#scratch", ppu,
                                        original_->pivot());
    if (!copy_ || !copy_->surface()) {
        engine::Log::Error("scratch surface {}: its image could not be copied", gameObject().name());
        copy_.reset();
        preparedFailed_ = true;
        return false;
    }
    SDL_Surface* s = copy_->surface();
    size_ = {s->w, s->h};
    clean_colours_array.resize(static_cast<std::size_t>(s->pitch) * static_cast<std::size_t>(s->h));
    SDL_LockSurface(s);
    std::memcpy(clean_colours_array.data(), s->pixels, clean_colours_array.size());
    SDL_UnlockSurface(s);
    renderer->sprite = copy_;
    return true;
}

glm::ivec2 ScratchDrawable::WorldToPixel(glm::vec2 world) const {
    const engine::SpriteRenderer* renderer = renderer_.Get();
    if (!copy_ || !renderer)
        return {0, 0};
    // Local space takes the object's scale and turn out; the drawn size at scale 1 and the pivot then
    // give the pixel on each axis on its own.
    glm::vec3 local = transform().InverseTransformPoint({world.x, world.y, 0.0f});
    if (renderer->flipX)
        local.x = -local.x;
    if (renderer->flipY)
        local.y = -local.y;
    const glm::vec2 drawn = renderer->size.value_or(copy_->worldSize());
    const glm::vec2 pixels = glm::vec2(size_);
    const glm::vec2 pivot = copy_->pivot();
    const float x = drawn.x != 0.0f ? local.x / drawn.x * pixels.x + pivot.x * pixels.x : 0.0f;
    const float y = drawn.y != 0.0f ? local.y / drawn.y * pixels.y + pivot.y * pixels.y : 0.0f;
    return {static_cast<int>(std::lround(std::clamp(x, -1e6f, 1e6f))),
            static_cast<int>(std::lround(std::clamp(y, -1e6f, 1e6f)))};
}

void ScratchDrawable::MarkSquare(glm::ivec2 centre) {
    SDL_Surface* s = copy_->surface();
    const std::uint32_t pen = SDL_MapRGBA(s->format, Channel(Pen_Colour.r), Channel(Pen_Colour.g),
                                          Channel(Pen_Colour.b), Channel(Pen_Colour.a));
    const int x0 = std::max(0, centre.x - Pen_Width);
    const int x1 = std::min(size_.x - 1, centre.x + Pen_Width);
    const int y0 = std::max(0, centre.y - Pen_Width);
    const int y1 = std::min(size_.y - 1, centre.y + Pen_Width);
    if (x0 > x1 || y0 > y1)
        return;  // the whole square is off the image
    auto* bytes = static_cast<std::uint8_t*>(s->pixels);
    for (int y = y0; y <= y1; ++y) {
        // Rows are counted up from the bottom; the surface keeps its top row first.
        auto* row =
            reinterpret_cast<std::uint32_t*>(bytes + static_cast<std::ptrdiff_t>(size_.y - 1 - y) * s->pitch);
        std::fill(row + x0, row + x1 + 1, pen);
    }
}

void ScratchDrawable::PaintAt(glm::vec2 world) {
    if (!Prepare() || Pen_Width < 0)
        return;
    const glm::ivec2 at = WorldToPixel(world);
    SDL_Surface* s = copy_->surface();
    SDL_LockSurface(s);
    if (!hasPrevious_) {
        MarkSquare(at);
    } else {
        // One pen square per pixel of the way, both ends included; no steps for a pointer that stayed.
        const glm::vec2 from(previous_drag_position);
        const float distance = glm::length(glm::vec2(at) - from);
        const int steps = std::max(1, static_cast<int>(std::ceil(distance)));
        for (int i = 0; i <= steps; ++i) {
            const glm::vec2 p =
                glm::mix(from, glm::vec2(at), static_cast<float>(i) / static_cast<float>(steps));
            MarkSquare({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))});
        }
    }
    SDL_UnlockSurface(s);
    copy_->MarkPixelsChanged();
    previous_drag_position = at;
    hasPrevious_ = true;
}

std::uint32_t ScratchDrawable::PixelAt(int x, int y) const {
    if (!copy_ || x < 0 || y < 0 || x >= size_.x || y >= size_.y)
        return 0;
    const SDL_Surface* s = copy_->surface();
    const auto* bytes = static_cast<const std::uint8_t*>(s->pixels);
    std::uint32_t value = 0;
    std::memcpy(&value, bytes + static_cast<std::ptrdiff_t>(size_.y - 1 - y) * s->pitch + x * 4, 4);
    return value;
}

std::optional<glm::vec2> ScratchDrawable::HeldPointerWorld() {
    engine::Input* input = engine::Input::Current();
    if (!input)
        return std::nullopt;
    const engine::Pointer& pointer = input->pointer();
    const auto& pressed = pointer.Pressed();
    if (pointerId_ && !pressed.contains(*pointerId_)) {
        pointerId_.reset();  // the drag's pointer was lifted: this frame counts as released
        return std::nullopt;
    }
    if (!pointerId_) {
        if (pressed.empty())
            return std::nullopt;
        // The first pointer pressed: the earliest press of this frame, else one held from before.
        pointerId_ = pressed.begin()->first;
        for (const engine::PointerEvent& e : pointer.FrameEvents()) {
            if (e.phase == engine::PointerPhase::Down && pressed.contains(e.id)) {
                pointerId_ = e.id;
                break;
            }
        }
    }
    const engine::Camera2D* camera = engine::Camera2D::main();
    if (!camera)
        return std::nullopt;
    glm::vec2 screen = pressed.at(*pointerId_);
    const glm::ivec2 window = pointer.WindowSize();
    if (window.x > 0 && window.y > 0)
        screen *= camera->viewportSize() / glm::vec2(window);
    const glm::vec3 world = camera->ScreenToWorld(screen);
    return glm::vec2(world.x, world.y);
}

void ScratchDrawable::Update() {
    const std::optional<glm::vec2> held = HeldPointerWorld();
    if (!held) {
        hasPrevious_ = false;
        no_drawing_on_current_drag = false;
        mouse_was_previously_held_down = false;
        return;
    }
    if (!no_drawing_on_current_drag) {
        if (engine::Physics2D::OverlapPoint(*held, Drawing_Layers)) {
            PaintAt(*held);
        } else {
            hasPrevious_ = false;
            if (!mouse_was_previously_held_down)
                no_drawing_on_current_drag = true;  // the drag began off the surface
        }
    }
    mouse_was_previously_held_down = true;
}

void ScratchDrawable::OnDestroy() {
    if (!copy_)
        return;
    SDL_Surface* s = copy_->surface();
    SDL_LockSurface(s);
    std::memcpy(s->pixels, clean_colours_array.data(), clean_colours_array.size());
    SDL_UnlockSurface(s);
    copy_->MarkPixelsChanged();
    // The renderer may be going with the object; when it stays, it shows the untouched original.
    if (engine::SpriteRenderer* r = renderer_.Get(); r && r->sprite == copy_)
        r->sprite = original_;
}

}  // namespace Zanth
