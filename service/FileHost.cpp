/*
 * Turns a request path into a file in two stages, and names a content type by extension. Resolve()
 * first judges the text of the path with IsPlainPath(), before touching the file system, then
 * follows symbolic links in both the root and the file and compares the two results. Refusals and
 * file system errors give the same empty answer.
 */
#include "service/FileHost.h"

#include <algorithm>
#include <filesystem>

namespace service {
namespace {

namespace fs = std::filesystem;
constexpr std::size_t kMaxPathBytes = 256;
constexpr int kMaxDepth = 8;

bool IsPlainSegment(std::string_view segment) {
    if (segment.empty() || segment.front() == '.')
        return false;
    for (const char c : segment) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        if (!ok)
            return false;
    }
    return true;
}

}  // namespace

FileHost::FileHost(std::string root) : root_(std::move(root)) {}

bool FileHost::IsPlainPath(std::string_view relative) {
    if (relative.empty() || relative.size() > kMaxPathBytes)
        return false;
    int depth = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = relative.find('/', start);
        const std::string_view segment =
            relative.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Empty segments fail here, so "/a", "a//b" and "a/" are refused, as is a ninth segment.
        if (!IsPlainSegment(segment) || ++depth > kMaxDepth)
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

std::optional<std::string> FileHost::Resolve(std::string_view relative) const {
    if (root_.empty() || !IsPlainPath(relative))
        return std::nullopt;
    std::error_code ec;
    const fs::path root = fs::canonical(root_, ec);
    if (ec)
        return std::nullopt;
    const fs::path file = fs::canonical(root / fs::path(std::string(relative)), ec);
    if (ec || !fs::is_regular_file(file, ec))
        return std::nullopt;
    // A symbolic link inside the folder must not lead out of it.
    const auto [rootEnd, fileIt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    // The whole root must match as leading components: under /srv/files, /srv/files/a.png passes,
    // while /srv/files2/a.png already differs at its second component.
    if (rootEnd != root.end())
        return std::nullopt;
    return file.string();
}

std::string FileHost::ContentType(std::string_view fileName) {
    // The text after the last dot is compared case-sensitively, so "a.PNG" gets
    // application/octet-stream.
    const std::size_t dot = fileName.rfind('.');
    const std::string_view ext =
        dot == std::string_view::npos ? std::string_view{} : fileName.substr(dot + 1);
    if (ext == "png")
        return "image/png";
    if (ext == "gif")
        return "image/gif";
    if (ext == "svg")
        return "image/svg+xml";
    if (ext == "jpg" || ext == "jpeg")
        return "image/jpeg";
    if (ext == "txt")
        return "text/plain; charset=utf-8";
    if (ext == "json")
        return "application/json";
    return "application/octet-stream";
}

}  // namespace service
