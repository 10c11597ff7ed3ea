#pragma once
// DownloadItem: one file transfer from an address into a folder, made by its user for one transfer.
// The destination is "{folder}/{name}{ext}", the name and extension taken from the address's last path
// segment or given. Only a plain file name is accepted (letters, digits, ".", "_", "-", not starting
// with "."), so an address can never point the file outside its folder; any other name makes every
// transfer fail at once. Each transfer calls back exactly once, `succeeded()` telling how it ended,
// and the destination is only ever replaced whole (written beside it, then renamed over it).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
    /// The name is one the downloaders will write (see the class comment).
    bool hasPlainName() const { return m_plainName; }
    /// The last finished transfer wrote the destination.
    bool succeeded() const { return m_succeeded; }

    /// Letters, digits, ".", "_" and "-", not empty and not starting with ".".
    static bool IsPlainName(std::string_view name);

  protected:
    void PrepareFolder() const;
    /// False, with one error line, when the name is not a plain one: the transfer must not start.
    bool CheckName() const;

    std::string m_srcUrl;
    std::string m_savePath;
    std::string m_fileNameWithoutExt;
    std::string m_fileExt;
    std::string m_saveFilePath;
    std::int64_t m_fileLength = 0;
    std::int64_t m_currentLength = 0;
    bool m_isStartDownload = false;
    bool m_plainName = false;
    bool m_succeeded = false;

  private:
    void SplitName(const std::string& fileNameWithExt);
};

}  // namespace Zanth::Net
