#pragma once
// DownloadItem: one file transfer from an address into a folder, made by its user for one transfer.
// The destination is "{folder}/{name}{ext}", the name and extension taken from the address's last path
// segment or given. The kinds differ in how they fetch; all report progress and end with a callback.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Zanth::Net {

class DownloadItem {
  public:
    using DoneCallback = std::function<void()>;
    /// Receives the downloaded bytes, or nothing after a failure.
    using BytesCallback = std::function<void(const std::optional<std::vector<std::uint8_t>>&)>;

    DownloadItem(std::string url, std::string path);
    DownloadItem(std::string url, std::string path, const std::string& fileNameWithExt);
    virtual ~DownloadItem() = default;

    /// Prepares the destination folder; each kind then starts its transfer.
    virtual void StartDownload(DoneCallback callback);
    virtual void StartDownload(BytesCallback callback);
    virtual float GetProcess() const = 0;
    virtual std::int64_t GetCurrentLength() const = 0;
    virtual std::int64_t GetLength() const = 0;
    virtual void Destroy() = 0;

    bool isStartDownload() const { return m_isStartDownload; }
    const std::string& saveFilePath() const { return m_saveFilePath; }

  protected:
    void PrepareFolder() const;

    std::string m_srcUrl;
    std::string m_savePath;
    std::string m_fileNameWithoutExt;
    std::string m_fileExt;
    std::string m_saveFilePath;
    std::int64_t m_fileLength = 0;
    std::int64_t m_currentLength = 0;
    bool m_isStartDownload = false;

  private:
    void SplitName(const std::string& fileNameWithExt);
};

}  // namespace Zanth::Net
