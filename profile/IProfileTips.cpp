/*
 * Hands tip texts to the installed sink, or logs them while none is set; a logged tip is not
 * queued for later display.
 */
#include "profile/IProfileTips.h"

#include "engine/core/Log.h"

namespace Zanth {
namespace {

class UnconnectedTips final : public IProfileTips {
  public:
    void ShowTips(std::string_view text) override {
        engine::Log::Debug("Tip not shown (no dialogs): {}", text);
    }
};

std::shared_ptr<IProfileTips>& TipsSlot() {
    static std::shared_ptr<IProfileTips> sink;
    return sink;
}

}  // namespace

IProfileTips& IProfileTips::Current() {
    static UnconnectedTips unconnected;
    auto& sink = TipsSlot();
    // An empty slot selects the static fallback, which lives until program exit.
    return sink ? *sink : unconnected;
}

void IProfileTips::Set(std::shared_ptr<IProfileTips> sink) {
    TipsSlot() = std::move(sink);
}

}  // namespace Zanth
