#pragma once
// HttpDownloadItem: a resumable download. The bytes go to "{folder}/{name}.temp" first; a transfer
// that finds that file asks the server only for what is missing (a range from its length on) and
// appends it, and the finished file is moved to the destination. A failure ends the transfer with
// one log line and no callback, leaving the temporary file for a later resume.

#include "net/DownloadItem.h"

#include <memory>

namespace Zanth::Net {

class HttpDownloadItem : public DownloadItem {
  public:
    HttpDownloadItem(std::string url, std::string path);
    HttpDownloadItem(std::string url, std::string path, const std::string& fileNameWithExt);
    ~HttpDownloadItem() override;

    static constexpr const char* m_tempFileExt = ".temp";

    void StartDownload(DoneCallback callback) override;
    using DownloadItem::StartDownload;
    float GetProcess() const override;
    std::int64_t GetCurrentLength() const override { return m_currentLength; }
    std::int64_t GetLength() const override { return m_fileLength; }
    void Destroy() override {}

    const std::string& tempSaveFilePath() const { return m_tempSaveFilePath; }

  private:
    std::string m_tempSaveFilePath;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Zanth::Net
