/*
 * Reads SVG files with librsvg and draws them through cairo into SDL surfaces. Load parses a file,
 * settles its natural size once and hands the parsed handle to the new document. Rasterize draws
 * into a temporary cairo image, then copies it into a fresh SDL surface, converting the alpha on
 * the way. Both return null on failure.
 */
#include "engine/render/SvgDocument.h"

#include "engine/core/Log.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

// Bounds the temporary image to 256 MiB at four bytes a pixel, and the SDL surface to as much
// again.
constexpr int kMaxRasterSide = 8192;

glm::vec2 IntrinsicSize(RsvgHandle* handle) {
    gdouble w = 0;
    gdouble h = 0;
    // Percentage sizes have no pixel value of their own, so such files fall through to the view
    // box.
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0 && h > 0) {
        return {static_cast<float>(w), static_cast<float>(h)};
    }
    gboolean hasWidth = FALSE;
    gboolean hasHeight = FALSE;
    gboolean hasViewBox = FALSE;
    RsvgLength width{};
    RsvgLength height{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasViewBox,
                                         &viewBox);
    if (hasViewBox && viewBox.width > 0 && viewBox.height > 0) {
        return {static_cast<float>(viewBox.width), static_cast<float>(viewBox.height)};
    }
    return {100.0f, 100.0f};
}

// cairo keeps premultiplied alpha; SDL's software blitter and colour modulation expect straight alpha.
void CopyUnpremultiplied(const unsigned char* src, int srcStride, SDL_Surface& dst) {
    for (int y = 0; y < dst.h; ++y) {
        // Each buffer may pad its rows differently, so each steps by its own stride.
        const unsigned char* in = src + static_cast<std::ptrdiff_t>(y) * srcStride;
        unsigned char* out =
            static_cast<unsigned char*>(dst.pixels) + static_cast<std::ptrdiff_t>(y) * dst.pitch;
        for (int x = 0; x < dst.w; ++x) {
            std::uint32_t p = 0;
            // Both formats are native-endian 32-bit words with alpha in the top byte, so the same
            // shifts serve reading and writing on any byte order.
            std::memcpy(&p, in + x * 4, 4);
            const std::uint32_t a = p >> 24;
            std::uint32_t r = (p >> 16) & 0xFF;
            std::uint32_t g = (p >> 8) & 0xFF;
            std::uint32_t b = p & 0xFF;
            // Alpha 0 would divide by zero and has no colour to recover; at 255 the channels are
            // already straight.
            if (a != 0 && a != 255) {
                // Adding a / 2 rounds to nearest: channel 64 at alpha 128 gives 16384 / 128 = 128.
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            // A channel above its alpha would exceed 255 and spill into the neighbouring one: 130
            // at alpha 128 gives 259, capped here.
            const std::uint32_t q =
                (a << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
            std::memcpy(out + x * 4, &q, 4);
        }
    }
}

}  // namespace

// Takes over the caller's reference to the handle, which the destructor gives back. The
// constructor is public for make_unique, but only SvgDocument can make a Key.
SvgDocument::SvgDocument(Key, RsvgHandle* handle, std::filesystem::path file, glm::vec2 size)
    : handle_(handle), file_(std::move(file)), size_(size) {}

SvgDocument::~SvgDocument() {
    g_object_unref(handle_);
}

std::unique_ptr<SvgDocument> SvgDocument::Load(const std::filesystem::path& file) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
    if (!handle) {
        Log::Error("cannot read the SVG image {}: {}", file.string(),
                   error ? error->message : "unknown error");
        if (error)
            g_error_free(error);
        return nullptr;
    }
    const glm::vec2 size = IntrinsicSize(handle);
    return std::make_unique<SvgDocument>(Key{}, handle, file, size);
}

SurfacePtr SvgDocument::Rasterize(int width, int height) const {
    if (width <= 0 || height <= 0 || width > kMaxRasterSide || height > kMaxRasterSide)
        return nullptr;
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // cairo reports failure through the status of the surface, not by a null pointer, and the
    // failed surface may still be destroyed.
    if (cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(target);
        Log::Error("cannot rasterise {} at {} x {}", file_.string(), width, height);
        return nullptr;
    }
    cairo_t* cr = cairo_create(target);
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
    GError* error = nullptr;
    const bool drawn = rsvg_handle_render_document(handle_, cr, &viewport, &error);
    cairo_destroy(cr);
    // cairo requires a flush before the pixels are read directly, so that pending drawing has
    // reached memory.
    cairo_surface_flush(target);
    SurfacePtr out;
    if (!drawn) {
        Log::Error("cannot draw the SVG image {}: {}", file_.string(),
                   error ? error->message : "unknown error");
        if (error)
            g_error_free(error);
    } else {
        out.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
        if (out) {
            CopyUnpremultiplied(cairo_image_surface_get_data(target), cairo_image_surface_get_stride(target),
                                *out);
        }
    }
    // The pixel data belongs to this surface, so it goes only after the copy.
    cairo_surface_destroy(target);
    return out;
}

}  // namespace engine
