#include "engine/render/WindowState.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

WindowState WindowState::Clamped() const {
    WindowState s = *this;
    s.width = std::clamp(width, kMinSide, kMaxSide);
    s.height = std::clamp(height, kMinSide, kMaxSide);
    return s;
}

WindowState WindowState::Load(const std::filesystem::path& file) {
    WindowState state;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return state;
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning("ignoring the unreadable window settings {}", file.string());
        return state;
    }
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
    const nlohmann::ordered_json j = {{"width", s.width}, {"height", s.height}, {"fullscreen", s.fullscreen}};
    std::error_code ec;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << j.dump(2) << '\n';
        if (!out.flush()) {
            Log::Error("cannot write the window settings {}", temp.string());
            return false;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        Log::Error("cannot write the window settings {}: {}", file.string(), ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace engine
