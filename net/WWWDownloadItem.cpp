/*
 * Downloads a URL into memory in one request, writes the body to the destination file and then
 * runs the callback.
 */
#include "net/WWWDownloadItem.h"

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "net/C_WebRequest.h"
#include "net/FileTool.h"

namespace Zanth::Net {

WWWDownloadItem::~WWWDownloadItem() {
    *alive_ = false;
}

void WWWDownloadItem::StartDownload(DoneCallback callback) {
    DownloadItem::StartDownload(callback);
    m_succeeded = false;
    // When the name check fails, no request is made and the callback runs before StartDownload
    // returns.
    if (!CheckName()) {
        if (callback)
            callback();
        return;
    }
    m_www = engine::WebRequest::DownloadTexture(m_srcUrl);
    m_isStartDownload = true;
    // The handler holds its own copies of the path, the callback and the alive flag. If it runs
    // after the item is destroyed, the file is still written and the callback still called; only
    // the member updates are skipped.
    C_WebRequest::Send(m_www, [this, alive = alive_, file = m_saveFilePath,
                               callback = std::move(callback)](engine::WebRequest& r) {
        bool written = false;
        if (C_WebRequest::Succeeded(r)) {
            written = FileTool::CreatFile(file, r.bytes());
        } else {
            engine::Log::Error("Download Error:{}",
                               r.error().empty() ? "HTTP " + std::to_string(r.responseCode()) : r.error());
        }
        if (*alive) {
            m_isStartDownload = false;
            m_succeeded = written;
        }
        if (callback)
            callback();
    });
}

float WWWDownloadItem::GetProcess() const {
    return m_www && m_www->IsDone() ? 1.0f : 0.0f;
}

std::int64_t WWWDownloadItem::GetCurrentLength() const {
    return m_www ? static_cast<std::int64_t>(m_www->bytes().size()) : 0;
}

}  // namespace Zanth::Net
