/*
 * Hands out one placement id at a time, moving round the list on load failures and telling the
 * caller whether to retry.
 */
#include "ads/AdClient.h"

namespace Zanth::Ads {

void AdClient::OfferIds(const std::vector<std::string>& ids) {
    if (hasIds_ || ids.empty())
        return;
    ids_ = ids;
    hasIds_ = true;
}

std::string AdClient::CurrentId(const std::string& editorId) const {
    if (ids_.empty())
        return editorId;
    return ids_[static_cast<std::size_t>(index_) % ids_.size()];
}

AdClient::FailureStep AdClient::OnLoadFailed() {
    FailureStep step;
    if (ids_.size() >= 2) {
        index_ = (index_ + 1) % static_cast<int>(ids_.size());
        step.moved = true;
    }
    ++failures_;
    if (failures_ <= 4) {
        step.reload = true;
    } else if (failures_ >= 7) {
        // Back to 4 rather than 0, so the count runs 5, 6, 7 again: reloads come on failures 7,
        // 10, 13.
        failures_ = 4;
        step.reload = true;
    }
    return step;
}

void AdClient::OnClosed() {
    index_ = 0;
    failures_ = 0;
}

}  // namespace Zanth::Ads
