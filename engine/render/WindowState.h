#pragma once
// WindowState: the window size and fullscreen flag remembered between runs, kept in a small JSON file
// ({"width": 1280, "height": 720, "fullscreen": false}). A missing file gives the defaults; a broken
// one logs a warning and gives the defaults, and so does anything but a regular file of at most
// kMaxFileBytes (a FIFO in its place must not hold start-up); sizes are kept within sane limits.

#include <cstdint>
#include <filesystem>

namespace engine {

struct WindowState {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;

    static constexpr int kMinSide = 320;
    static constexpr int kMaxSide = 16384;
    static constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

    static WindowState Load(const std::filesystem::path& file);
    /// Writes the file (through a temporary file, so a crash never leaves half of it); false, with an
    /// error log, on failure.
    bool Save(const std::filesystem::path& file) const;
    /// The same state with the sizes clamped to the limits.
    WindowState Clamped() const;

    bool operator==(const WindowState&) const = default;
};

}  // namespace engine
