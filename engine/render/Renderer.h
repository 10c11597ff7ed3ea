#pragma once
// Renderer: draws the scene once per frame (OnRender) on SDL2. Order: the camera's background, world
// renderables (sprites, world text) by sorting order then creation order, darkness overlays,
// particle systems by sorting order, then screen layers (the UI). Three backends: a window, an
// offscreen software surface (headless screenshots) and a null backend that draws nothing.
// Capture()/SaveScreenshot() draw the scene as it stands and read the pixels back; the offscreen
// backend draws only then, since nobody sees its other frames.
// The drawing calls below are for components and screen layers; coordinates are output pixels.

#include "engine/core/ComponentList.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Object.h"
#include "engine/render/QuadDraw.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/TextCache.h"
#include "engine/render/TextureView.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace engine {

class Scene;
class Camera2D;
class Component;
class Sprite;
class IScreenLayer;

class Renderer : public IFrameSystem {
  public:
    enum class Backend { Null, Window, Offscreen };

    /// Draws nothing; cameras still get `size` as their viewport so screen maths works headless.
    static std::unique_ptr<Renderer> CreateNull(Scene& scene, glm::ivec2 size = {1280, 720});
    /// A renderer on the window (hardware if available, else software); null on failure (logged).
    static std::unique_ptr<Renderer> CreateForWindow(Scene& scene, SDL_Window* window, bool vsync = true);
    /// A software renderer on an offscreen surface; null on failure (logged).
    static std::unique_ptr<Renderer> CreateOffscreen(Scene& scene, glm::ivec2 size);

    struct Key {
      private:
        friend class Renderer;
        Key() = default;
    };
    Renderer(Key, Scene& scene, Backend backend, glm::ivec2 size);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    Backend backend() const { return backend_; }
    bool drawsPixels() const { return backend_ != Backend::Null; }
    /// Render output size in pixels (on high-density displays larger than the window size).
    glm::ivec2 outputSize() const;
    SDL_Renderer* sdl() const { return renderer_.get(); }
    Scene& scene() const { return scene_; }

    void AddScreenLayer(IScreenLayer& layer);
    void RemoveScreenLayer(IScreenLayer& layer);

    /// Draws the frame and shows it (window backend).
    void OnRender() override;
    /// Draws the scene as it stands into the back buffer, without showing it.
    void DrawFrame();
    /// The scene as it stands, drawn afresh and read back as ARGB8888; null with the null backend.
    SurfacePtr Capture();
    /// Capture() saved as a PNG file; false, with an error log, when that fails.
    bool SaveScreenshot(const std::filesystem::path& file);

    // Drawing for components and screen layers.
    void DrawSprite(const Sprite& sprite, const QuadDraw& quad);
    void DrawTexture(const TextureView& texture, const QuadDraw& quad);
    /// A plain-colour quad (uv limits act as fills).
    void FillQuad(const QuadDraw& quad);
    /// A radial (clock-hand) fill of `fillAmount` of the quad, from `origin`; sprite may be null.
    void DrawRadial(const Sprite* sprite, const QuadDraw& quad, float fillAmount, RadialOrigin origin,
                    bool clockwise);
    /// Restricts drawing to `rect` intersected with the current clip, until the matching PopClip.
    void PushClip(const SDL_Rect& rect);
    void PopClip();

    /// A render-target texture of `size` kept for `owner` until the owner is destroyed (swept after a
    /// frame) or the renderer is; null on failure (logged). Replaces one the owner had.
    SDL_Texture* MakeOwnedTarget(const Component& owner, glm::ivec2 size);
    /// The texture MakeOwnedTarget made for `owner`, or null.
    SDL_Texture* OwnedTarget(const Component& owner) const;

    SpriteCache& sprites() { return *sprites_; }
    TextCache& texts() { return *texts_; }
    /// The camera of the frame being drawn (null outside a draw or without a camera).
    Camera2D* camera() const { return camera_; }
    /// A white disc fading to transparent at its rim (particles without a sprite).
    const TextureView* SoftDisc();
    /// A white square, transparent inside a circle of the square's size and opaque outside, with
    /// the last `softness` fraction of the radius fading (the darkness overlay's hole).
    const TextureView* LightHole(float softness);

  private:
    struct DrawEntry {
        int order = 0;
        std::uint32_t index = 0;  // place in the kept list: creation order among equal orders
        void* item = nullptr;
    };

    Camera2D* FindCamera() const;
    template <typename T>
    void CollectDrawList(const ComponentList<T>& kept);
    void DrawWorld(Camera2D& camera);
    void ApplyClip();
    const TextureView* MakeGenerated(int key, const std::function<float(float)>& alphaAt);

    Scene& scene_;
    Backend backend_;
    glm::ivec2 nullSize_;
    SurfacePtr offscreen_;
    SdlRendererPtr renderer_;
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<TextCache> texts_;
    std::vector<IScreenLayer*> layers_;
    std::vector<IScreenLayer*> layerScratch_;
    std::vector<DrawEntry> drawList_;  // reused every frame
    std::vector<SDL_Rect> clips_;
    std::map<int, std::pair<TexturePtr, TextureView>> generated_;
    std::vector<std::pair<WeakRef<Component>, TexturePtr>> owned_;
    Camera2D* camera_ = nullptr;
};

}  // namespace engine
