#include "net/HttpDownloadItem.h"

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "net/C_WebRequest.h"
#include "net/FileTool.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace Zanth::Net {
namespace {

constexpr long kPartialContent = 206;

bool WriteBytes(const std::string& file, std::span<const std::uint8_t> bytes, bool append) {
    std::ofstream out(file, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

std::string TargetKey(const std::string& file) {
    return std::filesystem::absolute(file).lexically_normal().string();
}

}  // namespace

std::map<std::string, std::uint64_t>& HttpDownloadItem::Busy() {
    // Never destroyed: a transfer still held by the web pump at exit releases its mark into it.
    static auto* busy = new std::map<std::string, std::uint64_t>();
    return *busy;
}

namespace {

// Frees a destination when its transfer ends, also when the transfer is dropped unanswered (its
// routine host gone), so the file never stays locked for the rest of the run.
class BusyMark {
  public:
    BusyMark(std::map<std::string, std::uint64_t>& busy, std::string key)
        : busy_(busy), key_(std::move(key)) {
        static std::uint64_t next = 0;
        number_ = ++next;
        busy_[key_] = number_;
    }
    ~BusyMark() { Release(); }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;
    /// Only this transfer's own mark: a newer transfer of the file keeps its lock.
    void Release() {
        const auto it = busy_.find(key_);
        if (it != busy_.end() && it->second == number_)
            busy_.erase(it);
    }

  private:
    std::map<std::string, std::uint64_t>& busy_;
    std::string key_;
    std::uint64_t number_ = 0;
};

}  // namespace

// The temporary carries the whole name, so a.gif and a.png in one folder never share one.
HttpDownloadItem::HttpDownloadItem(std::string url, std::string path)
    : DownloadItem(std::move(url), std::move(path)), m_tempSaveFilePath(m_saveFilePath + m_tempFileExt) {}

HttpDownloadItem::HttpDownloadItem(std::string url, std::string path, const std::string& fileNameWithExt)
    : DownloadItem(std::move(url), std::move(path), fileNameWithExt),
      m_tempSaveFilePath(m_saveFilePath + m_tempFileExt) {}

HttpDownloadItem::~HttpDownloadItem() {
    *alive_ = false;
}

float HttpDownloadItem::GetProcess() const {
    if (m_fileLength <= 0)
        return 0.0f;
    return std::clamp(static_cast<float>(m_currentLength) / static_cast<float>(m_fileLength), 0.0f, 1.0f);
}

void HttpDownloadItem::StartDownload(DoneCallback callback) {
    DownloadItem::StartDownload(callback);
    m_succeeded = false;
    auto fail = [&callback] {
        if (callback)
            callback();
    };
    if (!CheckName())
        return fail();
    const std::string key = TargetKey(m_saveFilePath);
    if (Busy().count(key) != 0) {
        engine::Log::Error("Download Error:{} is already being downloaded", m_saveFilePath);
        return fail();
    }
    std::error_code ec;
    if (std::filesystem::is_regular_file(m_tempSaveFilePath, ec)) {
        m_currentLength = static_cast<std::int64_t>(std::filesystem::file_size(m_tempSaveFilePath, ec));
    } else {
        m_currentLength = 0;
        if (!WriteBytes(m_tempSaveFilePath, {}, false)) {
            engine::Log::Error("Download Error:cannot write {}", m_tempSaveFilePath);
            return fail();
        }
    }
    auto request = engine::WebRequest::Get(m_srcUrl);
    request->rangeFrom = static_cast<std::uint64_t>(m_currentLength);
    m_isStartDownload = true;
    auto mark = std::make_shared<BusyMark>(Busy(), key);
    const std::int64_t resumeFrom = m_currentLength;
    C_WebRequest::Send(
        request, [this, alive = alive_, mark, resumeFrom, temp = m_tempSaveFilePath, file = m_saveFilePath,
                  callback = std::move(callback)](engine::WebRequest& r) {
            mark->Release();
            const bool done = [&] {
                if (!C_WebRequest::Succeeded(r)) {
                    // An error page is not the file: nothing is written, the temporary stays for a resume.
                    engine::Log::Error("Download Error:{}", r.error().empty()
                                                                ? "HTTP " + std::to_string(r.responseCode())
                                                                : r.error());
                    return false;
                }
                // A server that ignores the range sends the whole file: it replaces what was there.
                const bool appended = resumeFrom > 0 && r.responseCode() == kPartialContent;
                if (!WriteBytes(temp, r.bytes(), appended)) {
                    engine::Log::Error("Download Error:cannot write {}", temp);
                    return false;
                }
                const std::int64_t total =
                    (appended ? resumeFrom : 0) + static_cast<std::int64_t>(r.bytes().size());
                if (*alive) {
                    m_fileLength = total;
                    m_currentLength = total;
                }
                return FileTool::ReplaceWith(temp, file);
            }();
            if (*alive) {
                m_isStartDownload = false;
                m_succeeded = done;
            }
            if (callback)
                callback();
        });
}

}  // namespace Zanth::Net
