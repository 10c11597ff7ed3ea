#include "net/DownloadItem.h"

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

}  // namespace

DownloadItem::DownloadItem(std::string url, std::string path)
    : m_srcUrl(std::move(url)), m_savePath(std::move(path)) {
    SplitName(LastSegment(m_srcUrl));
}

DownloadItem::DownloadItem(std::string url, std::string path, const std::string& fileNameWithExt)
    : m_srcUrl(std::move(url)), m_savePath(std::move(path)) {
    SplitName(fileNameWithExt);
}

void DownloadItem::SplitName(const std::string& fileNameWithExt) {
    // A name taken from an address must not climb out of the folder: only its last segment counts.
    std::string name = fileNameWithExt.substr(fileNameWithExt.find_last_of("/\\") + 1);
    if (name == "." || name == "..")
        name.clear();
    const auto dot = name.find_last_of('.');
    m_fileNameWithoutExt = dot == std::string::npos ? name : name.substr(0, dot);
    m_fileExt = dot == std::string::npos ? std::string() : name.substr(dot);
    m_saveFilePath = engine::Format("{0}/{1}{2}", m_savePath, m_fileNameWithoutExt, m_fileExt);
    m_isStartDownload = false;
}

// The base only readies the folder; the kinds keep the callback they are given, hence by value.
void DownloadItem::PrepareFolder() const {
    if (!m_srcUrl.empty() && !m_savePath.empty())
        FileTool::CreateDirectory(m_saveFilePath);
}

void DownloadItem::StartDownload(DoneCallback /*callback*/) {  // NOLINT(performance-unnecessary-value-param)
    PrepareFolder();
}

void DownloadItem::StartDownload(BytesCallback /*callback*/) {  // NOLINT(performance-unnecessary-value-param)
    PrepareFolder();
}

}  // namespace Zanth::Net
