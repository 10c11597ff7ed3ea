#pragma once
// SpriteBake2D: draws many sprites that never change (an arena's floor and its fixed rocks) as one
// image. Outlined rectangles under its roots go into the image too; one that changes afterwards
// (moved, resized, recoloured, switched off) makes everything held draw itself again until it has
// stayed put for `settleFrames` frames, then the image is made anew. On its first draw with a renderer that
// makes pixels it paints every enabled sprite under its roots into one texture covering their world bounds,
// over the camera's background colour, switches those sprites off and from then on draws only that texture:
// one quad instead of dozens of overlapping ones, unblended (the image is opaque) and unfiltered near its own
// scale. Its sortingOrder places the whole image; give it the lowest order of the sprites it holds. Sprites
// under the roots must stay where they are once baked; a root added after the bake is not baked. Where no
// texture can be made the sprites are left to draw themselves. The renderer keeps the texture (it must not
// outlive the renderer) until this component is gone.

#include "engine/core/Object.h"
#include "engine/render/Renderable2D.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class GameObject;
class OutlinedRect2D;
class SpriteRenderer;

class SpriteBake2D : public Renderable2D {
  public:
    /// The sprites under `root` (itself included) go into the image.
    void AddRoot(GameObject& root);

    /// The longest side of the image in pixels; the image is drawn scaled up when the bounds at the
    /// camera's pixels per unit would be larger.
    int maxSide = 4096;
    /// The image is drawn with nearest texels (no filtering) while its on-screen scale is within this
    /// of 1, filtered otherwise: so close to its own resolution a texel now and then shown twice is not
    /// seen, and a software renderer fetches one texel instead of four.
    float nearestWithin = 0.06f;
    /// Frames a changed rectangle must stay as it is before the image is made again.
    int settleFrames = 30;

    bool baked() const { return baked_; }
    /// Pixels per world unit of the image (0 until baked).
    float pixelsPerUnit() const { return ppu_; }
    /// World bounds of the image, lower left and upper right corners.
    glm::vec2 boundsMin() const { return min_; }
    glm::vec2 boundsMax() const { return max_; }

    /// Once baked: true draws the held sprites one by one again instead of the image (to compare the
    /// two, or while one of them must change); false goes back to the image.
    void DrawSpritesInstead(bool instead);

    void Draw(Renderer& renderer, const Camera2D& camera) override;

  private:
    /// What a baked rectangle looked like, to notice a change.
    struct RectState {
        bool shown = false;
        glm::vec3 position{0.0f};
        glm::vec2 size{0.0f};
        glm::vec4 fill{0.0f};
        glm::vec4 outline{0.0f};
        float width = 0.0f;
        float inset = 0.0f;
        bool operator==(const RectState&) const = default;
    };
    struct HeldRect {
        WeakRef<OutlinedRect2D> rect;
        RectState state;
    };
    static RectState StateOf(const OutlinedRect2D* rect);

    bool Bake(Renderer& renderer, const Camera2D& camera);
    /// True draws every held sprite and rectangle by itself, false leaves them to the image.
    void HoldersDraw(bool themselves);
    /// Notes a change of a held rectangle; true once the image may be made again.
    bool Settled();

    std::vector<WeakRef<GameObject>> roots_;
    std::vector<WeakRef<SpriteRenderer>> held_;
    std::vector<HeldRect> heldRects_;
    bool stale_ = false;  // a held rectangle changed: the held draw themselves
    int settled_ = 0;     // frames since the last change seen while stale
    bool baked_ = false;
    bool instead_ = false;
    glm::ivec2 size_{0};
    glm::vec2 min_{0.0f};
    glm::vec2 max_{0.0f};
    float ppu_ = 0.0f;
    bool failed_ = false;
    bool nearest_ = false;
};

}  // namespace engine
