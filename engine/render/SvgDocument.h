#pragma once
// SvgDocument: a parsed SVG file (librsvg) that can be rasterised at any pixel size. Rasterised
// surfaces are ARGB8888 with straight (not premultiplied) alpha, ready for SDL textures and blits.

#include "engine/render/SdlHandles.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>

using RsvgHandle = struct _RsvgHandle;

namespace engine {

class SvgDocument {
  public:
    /// Parses the file; nothing (and an error log) when it is missing or not valid SVG.
    static std::unique_ptr<SvgDocument> Load(const std::filesystem::path& file);
    ~SvgDocument();
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    /// The document's own size in pixels (its width/height, else its view box, else 100 x 100).
    glm::vec2 intrinsicSize() const { return size_; }
    const std::filesystem::path& file() const { return file_; }

    /// The whole document drawn into a width x height surface; nothing when the size is not positive
    /// or drawing fails (logged).
    SurfacePtr Rasterize(int width, int height) const;

    struct Key {
      private:
        friend class SvgDocument;
        Key() = default;
    };
    SvgDocument(Key, RsvgHandle* handle, std::filesystem::path file, glm::vec2 size);

  private:
    RsvgHandle* handle_;
    std::filesystem::path file_;
    glm::vec2 size_;
};

}  // namespace engine
