/*
 * Reads and writes the remembered window state as JSON. Load starts from the defaults and replaces
 * them only with values that pass its checks, returning the defaults when the file as a whole is
 * unusable. Save writes a temporary file next to the target and renames it into place. Both go
 * through Clamped, so sizes outside the limits are neither returned by Load nor written by Save.
 */
#include "engine/render/WindowState.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <system_error>

namespace engine {

// A width of 100 becomes 320 and one of 20000 becomes 16384; the fullscreen flag is copied
// unchanged.
WindowState WindowState::Clamped() const {
    WindowState s = *this;
    s.width = std::clamp(width, kMinSide, kMaxSide);
    s.height = std::clamp(height, kMinSide, kMaxSide);
    return s;
}

WindowState WindowState::Load(const std::filesystem::path& file) {
    WindowState state;
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    // A missing file is normal before the first save, so it is not logged.
    if (!std::filesystem::exists(status))
        return state;
    // Checked before opening: a FIFO would wait for a writer forever, a device would never end.
    if (!std::filesystem::is_regular_file(status)) {
        Log::Warning("ignoring the window settings {}: not a regular file", file.string());
        return state;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFileBytes) {
        Log::Warning("ignoring the window settings {}: larger than {} bytes", file.string(), kMaxFileBytes);
        return state;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return state;
    // Read no more than the cap even if the file grows meanwhile.
    std::string text(static_cast<std::size_t>(kMaxFileBytes) + 1, '\0');
    // The buffer is one byte larger than the cap, so a file of exactly 65536 bytes passes and a
    // longer one shows itself by filling the extra byte. A shorter file puts the stream in a
    // failed state, which is expected here; gcount still tells how much arrived.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
        Log::Warning("ignoring the window settings {}: larger than {} bytes", file.string(), kMaxFileBytes);
        return state;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value instead of a
    // throw.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning("ignoring the unreadable window settings {}", file.string());
        return state;
    }
    // Each field is judged on its own: a missing one or one of the wrong type, such as a width of
    // 1280.5, keeps its default while the others are still read.
    if (auto it = j.find("width"); it != j.end() && it->is_number_integer())
        state.width = it->get<int>();
    if (auto it = j.find("height"); it != j.end() && it->is_number_integer())
        state.height = it->get<int>();
    if (auto it = j.find("fullscreen"); it != j.end() && it->is_boolean())
        state.fullscreen = it->get<bool>();
    return state.Clamped();
}

bool WindowState::Save(const std::filesystem::path& file) const {
    const WindowState s = Clamped();
    // The ordered variant keeps the keys in this order; the plain json type would sort them by
    // name.
    const nlohmann::ordered_json j = {{"width", s.width}, {"height", s.height}, {"fullscreen", s.fullscreen}};
    std::error_code ec;
    // The result is not checked here: if the folder cannot be made, opening the temporary file
    // fails and is reported below.
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    // Staying in the target's folder keeps the rename within one file system.
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << j.dump(2) << '\n';
        // This also catches a failed open, because a stream that did not open stays in its failed
        // state through the write. The enclosing block closes the file before the rename.
        if (!out.flush()) {
            Log::Error("cannot write the window settings {}", temp.string());
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        Log::Error("cannot write the window settings {}: {}", file.string(), ec.message());
        // This call overwrites ec, so the rename's error has to be logged first.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace engine
