/*
 * Moves six configurable strings between memory and a JSON file in the data folder. Load starts
 * from a default object and lays the file's values over it, so each early return still hands back
 * the defaults. ToJsonText writes the same keys that Load reads, so a new field needs a line in
 * both.
 */
#include "app/AppSettings.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace app {
namespace {

constexpr std::uintmax_t kMaxSettingsBytes = 64 * 1024;

// A missing key or a value of another type leaves out as it was, so one wrong entry costs only
// itself.
void Read(const nlohmann::json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_string())
        out = it->get<std::string>();
}

}  // namespace

std::string AppSettings::ToJsonText() const {
    // The ordered variant keeps the keys in the order written here instead of sorting them.
    nlohmann::ordered_json j;
    j["serviceUrl"] = serviceUrl;
    j["fileHostUrl"] = fileHostUrl;
    j["geoIpUrl"] = geoIpUrl;
    j["ipLocationUrl"] = ipLocationUrl;
    j["ipLocationKey"] = ipLocationKey;
    j["probeUrl"] = probeUrl;
    return j.dump(2) + "\n";
}

AppSettings AppSettings::Load(const std::filesystem::path& dataDir) {
    AppSettings settings;
    const std::filesystem::path path = dataDir / kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::ofstream out(path);
        out << settings.ToJsonText();
        return settings;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxSettingsBytes) {
        engine::Log::Error("settings file {} is unreadable or too large; using defaults", path.string());
        return settings;
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed text comes back as a discarded value instead of a throw.
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::Error("settings file {} is not a JSON object; using defaults", path.string());
        return settings;
    }
    Read(j, "serviceUrl", settings.serviceUrl);
    Read(j, "fileHostUrl", settings.fileHostUrl);
    Read(j, "geoIpUrl", settings.geoIpUrl);
    Read(j, "ipLocationUrl", settings.ipLocationUrl);
    Read(j, "ipLocationKey", settings.ipLocationKey);
    Read(j, "probeUrl", settings.probeUrl);
    return settings;
}

}  // namespace app
