/*
 * Fetches a URL into memory, saves the body to the destination file and reports the result to the
 * caller. Both StartDownload forms end in Transfer, which checks the name, sends the request and
 * saves the answer. The caller's callback runs last, after the item's own state is up to date.
 */
#include "net/WebRequestDownloadItem.h"

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "net/C_WebRequest.h"
#include "net/FileTool.h"

namespace Zanth::Net {

WebRequestDownloadItem::~WebRequestDownloadItem() {
    *alive_ = false;
}

void WebRequestDownloadItem::StartDownload(DoneCallback callback) {
    DownloadItem::StartDownload(callback);
    // This wrapper ignores the bytes, so Transfer has to deal with just one kind of callback.
    Transfer([callback = std::move(callback)](const std::optional<std::vector<std::uint8_t>>&) {
        if (callback)
            callback();
    });
}

void WebRequestDownloadItem::StartDownload(BytesCallback callback) {
    DownloadItem::StartDownload(callback);
    Transfer(std::move(callback));
}

void WebRequestDownloadItem::Transfer(BytesCallback finish) {
    m_succeeded = false;
    if (!CheckName()) {
        // Runs before StartDownload returns, as no request is made.
        if (finish)
            finish(std::nullopt);
        return;
    }
    m_webRequest = engine::WebRequest::DownloadTexture(m_srcUrl);  // the body kept in memory
    m_webRequest->timeoutSeconds = kTimeoutSeconds;
    m_isStartDownload = true;
    C_WebRequest::Send(m_webRequest, [this, alive = alive_, file = m_saveFilePath,
                                      finish = std::move(finish)](engine::WebRequest& r) {
        if (*alive)
            m_isStartDownload = false;
        std::optional<std::vector<std::uint8_t>> result;
        if (!C_WebRequest::Succeeded(r)) {
            // An error page is not the file asked for: nothing is written and nothing handed on.
            engine::Log::Error("Download Error:{}",
                               r.error().empty() ? "HTTP " + std::to_string(r.responseCode()) : r.error());
        } else if (FileTool::CreatFile(file, r.bytes())) {
            // Bytes are handed on only after the file was written. An empty body that was saved
            // still yields a value, an empty vector, and so counts as success.
            result.emplace(r.bytes().begin(), r.bytes().end());
        }
        // Stored before finish runs, so the callback can already read the outcome; nothing after
        // finish touches the item.
        if (*alive)
            m_succeeded = result.has_value();
        if (finish)
            finish(result);
    });
}

float WebRequestDownloadItem::GetProcess() const {
    return m_webRequest && m_webRequest->IsDone() ? 1.0f : 0.0f;
}

std::int64_t WebRequestDownloadItem::GetCurrentLength() const {
    return m_webRequest ? static_cast<std::int64_t>(m_webRequest->bytes().size()) : 0;
}

}  // namespace Zanth::Net
