// ringblade-promo-art: draws the promoted games' icons (PNG) and animated banners (GIF) from a small
// JSON description, so the art is data a studio can change and the build regenerates.
//
//   ringblade-promo-art DESCRIPTION.json OUT_DIR   writes OUT_DIR/icons/<name>.png,
//   OUT_DIR/banners/<name>.gif

#include <cairo.h>
#include <gif_lib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr double kTau = 2.0 * std::numbers::pi;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// The order of the fields matters: main fills this as an aggregate, background first, then accent,
// then detail.
struct Palette {
    Rgb background, accent, detail;
};

// Turns the digit pairs at positions 1, 3 and 5 into channels from 0 to 1: "#ff8000" gives 1.0,
// 0.502 and 0.0. The exceptions thrown here end up in main's handler.
Rgb ParseColor(const std::string& hex) {
    if (hex.size() != 7 || hex[0] != '#')
        throw std::runtime_error("colour must be #rrggbb: " + hex);
    const auto part = [&](int at) {
        return std::stoi(hex.substr(static_cast<std::size_t>(at), 2), nullptr, 16) / 255.0;
    };
    return {part(1), part(3), part(5)};
}

void SetColor(cairo_t* cr, const Rgb& c, double alpha = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Linear blend: t = 0 gives a and t = 1 gives b. The motifs darken a colour by mixing it with
// Rgb{}, which is black, so t = 0.45 keeps 55 % of each channel.
Rgb Mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// --- motifs: each draws one moment t in [0, 1) of a loop into a w x h area ---------------------------

void Backdrop(cairo_t* cr, double h, const Palette& p) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, p.background.r, p.background.g, p.background.b);
    const Rgb deep = Mix(p.background, Rgb{}, 0.45);
    cairo_pattern_add_color_stop_rgb(sky, 1, deep.r, deep.g, deep.b);
    cairo_set_source(cr, sky);
    // This paints the whole area inside the clip, so a motif has to call Backdrop before it draws
    // anything else.
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so this only gives up the one from the
    // create call.
    cairo_pattern_destroy(sky);
}

void Pebbles(cairo_t* cr, double w, double h, double t, const Palette& p) {
    Backdrop(cr, h, p);
    // Ripples on the water line.
    SetColor(cr, p.detail, 0.35);
    cairo_set_line_width(cr, std::max(1.0, h / 60));
    for (int i = 0; i < 3; ++i) {
        // The ripples run a third of a loop apart: at t = 0.5 their phases are 0.5, 0.83 and 0.17.
        // fmod starts a ripple again at the centre once it has reached full size, which also makes
        // the loop join without a jump.
        const double phase = std::fmod(t + i / 3.0, 1.0);
        cairo_save(cr);
        cairo_translate(cr, w * 0.5, h * 0.78);
        cairo_scale(cr, 1.0, 0.3);
        cairo_arc(cr, 0, 0, phase * w * 0.45, 0, kTau);
        // The path keeps its flattened shape after the restore. Stroking after it, not before,
        // gives the ellipse a line of even width, because the pen is no longer squashed by the 0.3
        // scale.
        cairo_restore(cr);
        cairo_stroke(cr);
    }
    // A stone skipping from left to right in hops that shrink.
    const double x = w * (0.08 + 0.84 * t);
    // The absolute sine touches zero at t = 0, 0.25, 0.5 and 0.75, which makes four hops per loop.
    // The last factor shrinks them: the first peaks near 0.42 h at t = 0.125, the last near 0.21 h
    // at t = 0.875.
    const double hop = std::abs(std::sin(t * 4 * std::numbers::pi)) * h * 0.45 * (1.0 - 0.6 * t);
    const double r = std::min(w, h) * 0.09;
    // The shadow stays at the water line while the stone hops. It is drawn first so that the stone
    // covers it when they meet.
    SetColor(cr, Mix(p.detail, Rgb{}, 0.5), 0.5);
    cairo_save(cr);
    cairo_translate(cr, x, h * 0.8);
    cairo_scale(cr, 1.0, 0.3);
    cairo_arc(cr, 0, 0, r, 0, kTau);
    cairo_restore(cr);
    cairo_fill(cr);
    SetColor(cr, p.accent);
    cairo_save(cr);
    cairo_translate(cr, x, h * 0.78 - hop);
    cairo_scale(cr, 1.3, 0.8);
    cairo_arc(cr, 0, 0, r, 0, kTau);
    cairo_restore(cr);
    cairo_fill(cr);
}

void Lantern(cairo_t* cr, double w, double h, double t, const Palette& p) {
    Backdrop(cr, h, p);
    // Stars twinkle in turn.
    for (int i = 0; i < 14; ++i) {
        // The fractional parts scatter the stars without a random source, so a star keeps its
        // place in every frame. Star 1 sits at 0.62 w and 0.29 h, star 2 at 0.24 w and 0.58 h.
        const double sx = std::fmod(i * 0.618034, 1.0) * w;
        const double sy = std::fmod(i * 0.414214, 1.0) * h * 0.7;
        // The opacity swings between 0.4 and 1.0. Neighbouring stars are a seventh of a loop
        // apart, so star 7 twinkles together with star 0.
        const double glow = 0.4 + 0.6 * (0.5 + 0.5 * std::sin(kTau * (t + i / 7.0)));
        SetColor(cr, p.detail, glow);
        cairo_arc(cr, sx, sy, std::max(1.0, h / 70), 0, kTau);
        cairo_fill(cr);
    }
    const double cx = w * 0.5;
    const double cy = h * 0.55;
    const double size = std::min(w, h) * 0.5;
    // Two full swings per loop, between 0.7 and 1.0. The factor on t has to stay a whole number,
    // here and in the flicker below, or the light would jump where the loop restarts.
    const double pulse = 0.85 + 0.15 * std::sin(kTau * t * 2);
    cairo_pattern_t* halo = cairo_pattern_create_radial(cx, cy, 0, cx, cy, size * 1.2 * pulse);
    cairo_pattern_add_color_stop_rgba(halo, 0, p.accent.r, p.accent.g, p.accent.b, 0.8);
    cairo_pattern_add_color_stop_rgba(halo, 1, p.accent.r, p.accent.g, p.accent.b, 0.0);
    cairo_set_source(cr, halo);
    // Painting the whole area is enough: beyond the outer circle the gradient carries on its last
    // stop, which has alpha 0 and leaves the sky and stars as they are.
    cairo_paint(cr);
    cairo_pattern_destroy(halo);
    // The lantern: cap, glass body and a flickering flame.
    SetColor(cr, Mix(p.background, Rgb{}, 0.6));
    cairo_rectangle(cr, cx - size * 0.28, cy - size * 0.52, size * 0.56, size * 0.12);
    cairo_fill(cr);
    SetColor(cr, p.detail, 0.9);
    cairo_rectangle(cr, cx - size * 0.22, cy - size * 0.4, size * 0.44, size * 0.7);
    cairo_fill(cr);
    // Three and seven swings per loop overlap, so the flame looks uneven yet still repeats
    // exactly. The height factor stays within 0.82 to 1.18.
    const double flicker = 1.0 + 0.12 * std::sin(kTau * t * 3) + 0.06 * std::sin(kTau * t * 7);
    SetColor(cr, p.accent);
    cairo_save(cr);
    cairo_translate(cr, cx, cy - size * 0.02);
    cairo_scale(cr, 0.7, flicker);
    cairo_arc(cr, 0, 0, size * 0.16, 0, kTau);
    cairo_restore(cr);
    cairo_fill(cr);
}

void Comet(cairo_t* cr, double w, double h, double t, const Palette& p) {
    Backdrop(cr, h, p);
    // Flowers along the ground sway.
    for (int i = 0; i < 5; ++i) {
        const double fx = w * (0.12 + 0.19 * i);
        // Each flower sways a fifth of a loop ahead of its left neighbour, by at most 1 % of the
        // width. The stem's foot stays fixed at fx; only the head moves.
        const double sway = std::sin(kTau * (t + i * 0.2)) * w * 0.01;
        const double fy = h * 0.82;
        const double r = std::min(w, h) * 0.05;
        SetColor(cr, p.accent, 0.8);
        cairo_set_line_width(cr, std::max(1.0, r * 0.3));
        cairo_move_to(cr, fx, h);
        cairo_line_to(cr, fx + sway, fy);
        cairo_stroke(cr);
        for (int k = 0; k < 5; ++k) {
            const double a = kTau * k / 5 + t * kTau * 0.25;
            cairo_arc(cr, fx + sway + std::cos(a) * r, fy + std::sin(a) * r, r * 0.6, 0, kTau);
            cairo_fill(cr);
        }
        SetColor(cr, p.detail);
        cairo_arc(cr, fx + sway, fy, r * 0.5, 0, kTau);
        cairo_fill(cr);
    }
    // The comet crosses once per loop, its tail fading behind it.
    const double x = -w * 0.15 + w * 1.3 * t;
    const double y = h * 0.15 + h * 0.35 * t;
    const double tail = w * 0.35;
    // The gradient runs between the same two points as the line stroked below, so the tail is 0.9
    // opaque at the head and fades to nothing at its far end. Change both together.
    cairo_pattern_t* streak = cairo_pattern_create_linear(x, y, x - tail, y - tail * 0.27);
    cairo_pattern_add_color_stop_rgba(streak, 0, p.detail.r, p.detail.g, p.detail.b, 0.9);
    cairo_pattern_add_color_stop_rgba(streak, 1, p.detail.r, p.detail.g, p.detail.b, 0.0);
    cairo_set_source(cr, streak);
    cairo_set_line_width(cr, std::min(w, h) * 0.06);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - tail, y - tail * 0.27);
    cairo_stroke(cr);
    cairo_pattern_destroy(streak);
    SetColor(cr, p.detail);
    cairo_arc(cr, x, y, std::min(w, h) * 0.05, 0, kTau);
    cairo_fill(cr);
}

using Motif = void (*)(cairo_t*, double, double, double, const Palette&);

// Maps the description's motif name to its drawing function. A new motif needs the Motif signature
// and an entry here; an unlisted name throws and ends the run.
Motif FindMotif(const std::string& name) {
    if (name == "pebbles")
        return Pebbles;
    if (name == "lantern")
        return Lantern;
    if (name == "comet")
        return Comet;
    throw std::runtime_error("unknown motif " + name);
}

// --- output ------------------------------------------------------------------------------------------

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// Renders one moment of a motif on a fresh surface, so line width, caps and clip do not carry over
// from one frame to the next. The caller owns the result.
Surface Draw(Motif motif, int w, int h, double t, const Palette& p, bool roundedIcon) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    Context cr(cairo_create(surface.get()));
    if (roundedIcon) {
        // Four corner arcs, which cairo joins with straight edges, form the outline; a 100 pixel
        // icon gets corners of radius 18. The clip must be set before the motif draws, and leaves
        // the corners transparent.
        const double r = w * 0.18;
        cairo_new_sub_path(cr.get());
        cairo_arc(cr.get(), w - r, r, r, -kTau / 4, 0);
        cairo_arc(cr.get(), w - r, h - r, r, 0, kTau / 4);
        cairo_arc(cr.get(), r, h - r, r, kTau / 4, kTau / 2);
        cairo_arc(cr.get(), r, r, r, kTau / 2, kTau * 3 / 4);
        cairo_close_path(cr.get());
        cairo_clip(cr.get());
    }
    motif(cr.get(), w, h, t, p);
    // Pending drawing has to reach the pixel memory before Quantize reads it directly.
    cairo_surface_flush(surface.get());
    return surface;
}

// All frames share one palette, chosen by median cut over every frame at once, so colours do not
// shift from frame to frame while the banner plays.
struct Indexed {
    std::vector<GifColorType> colors;
    std::vector<GifByteType> pixels;  // frame after frame, row after row
};

// Splits the pixels into three colour planes and hands them to giflib as one tall image with the
// frames stacked: two frames of 320 x 100 become 320 x 200. The result holds one palette index per
// pixel in that same order.
Indexed Quantize(const std::vector<Surface>& frames, int w, int h) {
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * frames.size();
    std::vector<GifByteType> red(count), green(count), blue(count);
    std::size_t at = 0;
    for (const Surface& surface : frames) {
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        for (int y = 0; y < h; ++y) {
            // Rows are found through the stride, since cairo may pad a row beyond w * 4 bytes.
            const unsigned char* line = data + static_cast<std::ptrdiff_t>(y) * stride;
            for (int x = 0; x < w; ++x, ++at) {
                std::uint32_t px = 0;  // cairo keeps ARGB32 pixels in native byte order
                std::copy_n(line + x * 4, 4, reinterpret_cast<unsigned char*>(&px));
                // Alpha is dropped. The frames are drawn without the rounded clip over an opaque
                // backdrop, so the premultiplied channels equal the plain colours.
                red[at] = static_cast<GifByteType>((px >> 16) & 0xFF);
                green[at] = static_cast<GifByteType>((px >> 8) & 0xFF);
                blue[at] = static_cast<GifByteType>(px & 0xFF);
            }
        }
    }
    Indexed out;
    out.colors.resize(256);
    out.pixels.resize(count);
    int size = 256;
    if (GifQuantizeBuffer(static_cast<unsigned>(w),
                          static_cast<unsigned>(h) * static_cast<unsigned>(frames.size()), &size, red.data(),
                          green.data(), blue.data(), out.pixels.data(), out.colors.data()) == GIF_ERROR) {
        throw std::runtime_error("colour quantization failed");
    }
    return out;
}

void WritePng(const Surface& surface, const fs::path& path) {
    if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void WriteGif(Motif motif, int w, int h, int frames, int delay, const Palette& p, const fs::path& path) {
    std::vector<Surface> drawn;
    drawn.reserve(static_cast<std::size_t>(std::max(frames, 0)));
    // With four frames the moments are 0, 0.25, 0.5 and 0.75. t = 1 is left out because the next
    // round starts at 0 again. All frames are drawn before any is written, as the shared palette
    // needs them all.
    for (int f = 0; f < frames; ++f)
        drawn.push_back(Draw(motif, w, h, static_cast<double>(f) / frames, p, false));
    Indexed indexed = Quantize(drawn, w, h);

    int error = 0;
    // The false argument lets an existing file be overwritten, so the tool can be run again on the
    // same folder.
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (gif == nullptr)
        throw std::runtime_error("cannot create " + path.string() + ": " + GifErrorString(error));
    // gif is a plain pointer without a destructor, so it has to be closed by hand before the
    // exception leaves.
    const auto fail = [&](const char* what) {
        EGifCloseFile(gif, &error);
        throw std::runtime_error(std::string(what) + " failed for " + path.string());
    };
    ColorMapObject* map = GifMakeMapObject(256, indexed.colors.data());
    // Extensions belong to GIF89a. The version must be chosen before the screen description,
    // because that call writes the file header.
    EGifSetGifVersion(gif, true);
    // giflib copies the map, so it can be freed at once. The result is kept and tested afterwards
    // so that the map is freed on failure too.
    const int screen = EGifPutScreenDesc(gif, w, h, 8, 0, map);
    GifFreeMapObject(map);
    if (screen == GIF_ERROR)
        fail("screen description");

    // Loop forever (the application extension every viewer understands).
    GifByteType loop[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 3, loop) == GIF_ERROR || EGifPutExtensionTrailer(gif) == GIF_ERROR) {
        fail("loop extension");
    }
    const std::size_t frameSize = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    for (int f = 0; f < frames; ++f) {
        GraphicsControlBlock gcb{};
        // Each frame covers the full canvas, so the previous one can stay in place. DelayTime
        // counts hundredths of a second: 5 gives 20 frames per second.
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.DelayTime = delay;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType ext[4];
        const auto extLength = EGifGCBToExtension(&gcb, ext);
        // The graphics control block applies to the image that follows it, so it must come before
        // the image description. The null map makes the frame use the global palette.
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extLength), ext) == GIF_ERROR ||
            EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_ERROR) {
            fail("frame header");
        }
        // Frames lie one after another: at 320 x 100, frame 2 starts at index 64000.
        GifByteType* frame = indexed.pixels.data() + frameSize * static_cast<std::size_t>(f);
        for (int y = 0; y < h; ++y) {
            if (EGifPutLine(gif, frame + static_cast<std::ptrdiff_t>(y) * w, w) == GIF_ERROR)
                fail("frame row");
        }
    }
    // fail is not used here, because it would close the file a second time.
    if (EGifCloseFile(gif, &error) == GIF_ERROR) {
        throw std::runtime_error("cannot finish " + path.string() + ": " + GifErrorString(error));
    }
    // giflib creates the file private to its owner; it is meant to be served.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
}

nlohmann::json ReadDescription(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ringblade-promo-art DESCRIPTION.json OUT_DIR\n");
        return 2;
    }
    try {
        const nlohmann::json doc = ReadDescription(argv[1]);
        const fs::path out = argv[2];
        fs::create_directories(out / "icons");
        fs::create_directories(out / "banners");
        const int iconSize = doc.at("icon").at("size").get<int>();
        const auto& banner = doc.at("banner");
        const int width = banner.at("width").get<int>();
        const int height = banner.at("height").get<int>();
        const int frames = banner.at("frames").get<int>();
        const int delay = banner.at("delayCentiseconds").get<int>();
        // Checked before anything is drawn; frames is also the divisor for the moments in
        // WriteGif. For the three sizes 16 is the lowest accepted value.
        if (iconSize < 16 || width < 16 || height < 16 || frames < 1 || delay < 1) {
            throw std::runtime_error("sizes, frames and delay must be positive");
        }
        // Games are handled in order, and the first error ends the run with 1. Files written for
        // earlier games stay.
        for (const auto& game : doc.at("games")) {
            const std::string name = game.at("name").get<std::string>();
            const Motif motif = FindMotif(game.at("motif").get<std::string>());
            const Palette palette{ParseColor(game.at("background").get<std::string>()),
                                  ParseColor(game.at("accent").get<std::string>()),
                                  ParseColor(game.at("detail").get<std::string>())};
            // The icon is a still of the same motif at t = 0.35, where the pebble is in mid-hop,
            // about 0.34 of the height above the water line.
            WritePng(Draw(motif, iconSize, iconSize, 0.35, palette, true), out / "icons" / (name + ".png"));
            WriteGif(motif, width, height, frames, delay, palette, out / "banners" / (name + ".gif"));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ringblade-promo-art: %s\n", e.what());
        return 1;
    }
    return 0;
}
