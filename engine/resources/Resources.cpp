/*
 * Turns logical asset names into files below one root folder shared by the whole process, and
 * reads them. Text and image lookups go through FindResource, which checks the path and then
 * probes the disk for one extension after another, while scene names go through ScenePath, which
 * never looks at the disk. LoadText and SceneData both end in ReadTextFile, so the same size limit
 * and byte order mark handling apply to each. The root is looked up again on each call and nothing
 * is cached, so SetRoot affects later lookups only.
 */
#include "engine/resources/Resources.h"

#include "engine/core/Log.h"
#include "engine/json/JsonParser.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

std::filesystem::path& RootStorage() {
    static std::filesystem::path root = "assets";
    return root;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
    RootStorage() = std::move(root);
}

const std::filesystem::path& Resources::Root() {
    return RootStorage();
}

bool Resources::IsSafeLogicalPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // min turns "no further slash" into the path's end, so the last component is compared too, and
    // start then passes the size and ends the loop. For "a/.." the components are "a" (0 to 1) and
    // ".." (2 to 4), which is refused; "a..b" passes because only a whole component counts.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool Resources::CheckPath(std::string_view path) {
    if (IsSafeLogicalPath(path))
        return true;
    Log::Error("Resources: refused the path \"{}\" (it must be relative, without \"..\")", path);
    return false;
}

std::optional<std::filesystem::path> Resources::FindResource(
    std::string_view path, std::initializer_list<std::string_view> extensions) {
    if (!CheckPath(path))
        return std::nullopt;
    const std::filesystem::path base = Root() / "Resources" / std::filesystem::path(path);
    // The order of the list is the priority: the first extension that names a regular file wins.
    for (const std::string_view extension : extensions) {
        std::filesystem::path candidate = base;
        // Appending keeps dots that belong to the name: "v1.2" becomes "v1.2.json", where
        // replace_extension would give "v1.json".
        candidate += extension;
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec))
            return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::ReadTextFile(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        Log::Error("Resources: cannot read {}: {}", file.string(), ec.message());
        return std::nullopt;
    }
    if (size > kMaxTextBytes) {
        Log::Error("Resources: {} is {} bytes, over the limit of {} bytes", file.string(), size,
                   kMaxTextBytes);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // An empty file passes as a read of zero bytes. A file that shrank since its size was taken
    // ends the read early and is reported as unreadable.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        Log::Error("Resources: cannot read {}", file.string());
        return std::nullopt;
    }
    if (std::string_view(text).starts_with(kByteOrderMark))
        text.erase(0, kByteOrderMark.size());
    return text;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    const auto file = FindResource(path, {".json", ".txt", ".properties"});
    if (!file)
        return std::nullopt;
    return ReadTextFile(*file);
}

std::optional<std::filesystem::path> Resources::ResolveImage(std::string_view path) {
    return FindResource(path, {".svg", ".png"});
}

std::optional<std::filesystem::path> Resources::ScenePath(std::string_view name) {
    if (!CheckPath(name))
        return std::nullopt;
    std::filesystem::path file = Root() / "Scene" / std::filesystem::path(name);
    file += ".json";
    return file;
}

std::optional<Json> Resources::SceneData(std::string_view name) {
    const auto file = ScenePath(name);
    if (!file)
        return std::nullopt;
    std::error_code ec;
    // Tested here so that a missing scene gets its own message instead of ReadTextFile's general
    // one.
    if (!std::filesystem::is_regular_file(*file, ec)) {
        Log::Error("Scene data not found: {}", file->string());
        return std::nullopt;
    }
    const auto text = ReadTextFile(*file);
    if (!text)
        return std::nullopt;
    Json data;
    std::string error;
    JsonLimits limits;
    // Gives the parser the same byte limit as ReadTextFile, so the two agree on which sizes are
    // accepted.
    limits.maxBytes = kMaxTextBytes;
    if (!JsonParser::TryParse(*text, data, &error, limits)) {
        Log::Error("Scene data {} is malformed: {}", file->string(), error);
        return std::nullopt;
    }
    return data;
}

}  // namespace engine
