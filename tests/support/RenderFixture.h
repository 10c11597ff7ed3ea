#pragma once
// A headless scene drawn by the software renderer into an offscreen surface, with a camera, a UI
// system, a temporary folder for test images and pixel helpers. Pixels are read from Capture(),
// which draws the scene as it stands.

#include "engine/core/GameObject.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace testsupport {

struct Rgba {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 0;
    bool Near(const Rgba& o, int tolerance = 12) const {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
               std::abs(b - o.b) <= tolerance;
    }
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

/// The pixel of an ARGB8888 surface.
inline Rgba PixelAt(const SDL_Surface& s, int x, int y) {
    std::uint32_t p = 0;
    std::memcpy(
        &p, static_cast<const std::uint8_t*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch + x * 4, 4);
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF),
            static_cast<int>(p >> 24)};
}

/// Pixels in a rectangle whose alpha is at least `minAlpha`.
inline int CountOpaque(const SDL_Surface& s, int x0, int y0, int x1, int y1, int minAlpha = 128) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(s.h, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(s.w, x1); ++x)
            n += PixelAt(s, x, y).a >= minAlpha ? 1 : 0;
    }
    return n;
}

/// A folder under the system temp folder, removed with everything in it at the end.
class TempFolder {
  public:
    TempFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("ringblade-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        std::filesystem::path file = path_ / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

  private:
    std::filesystem::path path_;
};

/// A square SVG: left half `left`, right half `right` (CSS colours).
inline std::string HalvesSvg(const std::string& left, const std::string& right) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
           "<rect x='0' y='0' width='50' height='100' fill='" +
           left +
           "'/>"
           "<rect x='50' y='0' width='50' height='100' fill='" +
           right + "'/></svg>";
}

class RenderFixture : public SceneFixture {
  protected:
    /// Output size; the camera shows 2 * kOrtho world units vertically, so 50 pixels per unit.
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 100;
    static constexpr float kOrtho = 1.0f;

    void SetUp() override {
        SceneFixture::SetUp();
        renderer = engine::Renderer::CreateOffscreen(*scene, {kWidth, kHeight});
        ASSERT_NE(renderer, nullptr);
        loop->AddSystem(*renderer);
        ui = std::make_unique<engine::UiSystem>(*scene);
        ui->SetScreenSize({kWidth, kHeight});
        renderer->AddScreenLayer(*ui);
        camera = &scene->CreateObject("Camera").AddComponent<engine::Camera2D>();
        camera->SetOrthographicSize(kOrtho);
        camera->backgroundColor = {0, 0, 0, 1};
        camera->SetViewportSize({kWidth, kHeight});
    }
    void TearDown() override {
        ui.reset();
        renderer.reset();
        SceneFixture::TearDown();
    }

    std::shared_ptr<engine::Sprite> SvgSprite(const std::string& name, const std::string& svg,
                                              float pixelsPerUnit = 100.0f) {
        return engine::Sprite::Load(temp.Write(name + ".svg", svg), pixelsPerUnit);
    }
    engine::SurfacePtr Capture() { return renderer->Capture(); }
    /// Screen pixel of a world point.
    glm::ivec2 ScreenOf(glm::vec2 world) const {
        const glm::vec2 p = camera->WorldToScreen(glm::vec3(world, 0.0f));
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }

    TempFolder temp;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::UiSystem> ui;
    engine::Camera2D* camera = nullptr;
};

}  // namespace testsupport
