#include "net/DownloadItem.h"

#include "engine/core/Log.h"
#include "engine/locale/Format.h"
#include "net/FileTool.h"

namespace Zanth::Net {
namespace {

// The last path segment of an address, without its query or fragment.
std::string LastSegment(const std::string& url) {
    const std::string path = url.substr(0, url.find_first_of("?#"));
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

}  // namespace

DownloadItem::DownloadItem(std::string url, std::string path)
    : m_srcUrl(std::move(url)), m_savePath(std::move(path)) {
    SplitName(LastSegment(m_srcUrl));
}

DownloadItem::DownloadItem(std::string url, std::string path, const std::string& fileNameWithExt)
    : m_srcUrl(std::move(url)), m_savePath(std::move(path)) {
    // A given name keeps only its last segment, as before; that segment must be plain too.
    SplitName(fileNameWithExt.substr(fileNameWithExt.find_last_of("/\\") + 1));
}

bool DownloadItem::IsPlainName(std::string_view name) {
    if (name.empty() || name.front() == '.')
        return false;
    for (char c : name) {
        if (!IsNameCharacter(c))
            return false;
    }
    return true;
}

void DownloadItem::SplitName(const std::string& fileNameWithExt) {
    // Escapes ("%2e%2e", "a%2Fb") are not decoded: "%" is not a name character, so they are refused
    // like the separators they stand for.
    m_plainName = IsPlainName(fileNameWithExt);
    const std::string name = m_plainName ? fileNameWithExt : std::string();
    const auto dot = name.find_last_of('.');
    m_fileNameWithoutExt = dot == std::string::npos ? name : name.substr(0, dot);
    m_fileExt = dot == std::string::npos ? std::string() : name.substr(dot);
    m_saveFilePath = engine::Format("{0}/{1}{2}", m_savePath, m_fileNameWithoutExt, m_fileExt);
    m_isStartDownload = false;
}

bool DownloadItem::CheckName() const {
    if (m_plainName)
        return true;
    engine::Log::Error("Download Error:{} does not end in a plain file name; nothing is written",
                       m_srcUrl.substr(0, m_srcUrl.find_first_of("?#")));
    return false;
}

// The base only readies the folder; the kinds keep the callback they are given, hence by value.
void DownloadItem::PrepareFolder() const {
    if (m_plainName && !m_srcUrl.empty() && !m_savePath.empty())
        FileTool::CreateDirectory(m_saveFilePath);
}

void DownloadItem::StartDownload(DoneCallback /*callback*/) {  // NOLINT(performance-unnecessary-value-param)
    PrepareFolder();
}

void DownloadItem::StartDownload(BytesCallback /*callback*/) {  // NOLINT(performance-unnecessary-value-param)
    PrepareFolder();
}

}  // namespace Zanth::Net
