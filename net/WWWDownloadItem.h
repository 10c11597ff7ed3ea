#pragma once
// WWWDownloadItem: a one-shot fetch of the whole body (with the engine's default time-out), written to
// the destination when it succeeds; a failure logs "Download Error:" with the reason. The callback
// runs either way.

#include "net/DownloadItem.h"

#include <memory>

namespace engine {
class WebRequest;
}

namespace Zanth::Net {

class WWWDownloadItem : public DownloadItem {
  public:
    using DownloadItem::DownloadItem;
    ~WWWDownloadItem() override;

    void StartDownload(DoneCallback callback) override;
    using DownloadItem::StartDownload;
    float GetProcess() const override;
    std::int64_t GetCurrentLength() const override;
    std::int64_t GetLength() const override { return 0; }
    void Destroy() override { m_www.reset(); }

  private:
    std::shared_ptr<engine::WebRequest> m_www;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Zanth::Net
