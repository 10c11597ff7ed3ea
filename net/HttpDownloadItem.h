#pragma once
// HttpDownloadItem: a resumable download. The bytes go to "{folder}/{name}{ext}.temp" first; a
// transfer that finds that file asks the server only for what is missing (a range from its length on)
// and appends the answer only when it is that part (206); a whole answer (200) starts the file over.
// The finished file is renamed over the destination. One transfer at a time per destination: a second
// one, from any item, fails at once. A failure calls back once (succeeded() false), logs one line, and
// leaves the temporary file for a later resume.

#include "net/DownloadItem.h"

#include <cstdint>
#include <map>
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
    /// The destinations with a transfer under way, each with the number of its transfer.
    static std::map<std::string, std::uint64_t>& Busy();

    std::string m_tempSaveFilePath;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Zanth::Net
