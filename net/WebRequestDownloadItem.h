#pragma once
// WebRequestDownloadItem: a download through an engine web request (GET, 30 s time-out, the whole
// body in memory, then written to the destination). A transport failure or an error status (400 or
// more) logs "Download Error:", writes nothing and hands nothing on.

#include "net/DownloadItem.h"

#include <memory>

namespace engine {
class WebRequest;
}

namespace Zanth::Net {

class WebRequestDownloadItem : public DownloadItem {
  public:
    using DownloadItem::DownloadItem;
    ~WebRequestDownloadItem() override;
    static constexpr double kTimeoutSeconds = 30.0;

    void StartDownload(DoneCallback callback) override;
    void StartDownload(BytesCallback callback) override;
    /// 1 once the answer is in, 0 before (the engine reports no partial progress).
    float GetProcess() const override;
    std::int64_t GetCurrentLength() const override;
    std::int64_t GetLength() const override { return 0; }
    void Destroy() override { m_webRequest.reset(); }

  private:
    void Transfer(BytesCallback finish);
    std::shared_ptr<engine::WebRequest> m_webRequest;
    /// Cleared when the item goes, so an answer arriving later touches nothing of it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Zanth::Net
