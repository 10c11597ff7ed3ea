#pragma once
// AdClient: the placement ids one ad kind of a network's client takes from the ad configuration, the
// current one, and how it retries after load failures: each failure moves to the next id (when there
// are two or more) and reloads at once for the first four failures; after that it lets two failures
// pass and reloads on the third. Closing an ad returns to the first id and clears the count.

#include <string>
#include <vector>

namespace Zanth::Ads {

class AdClient {
  public:
    /// The ids, taken the first time they are offered with at least one id; later offers are ignored.
    void OfferIds(const std::vector<std::string>& ids);
    /// The current id, or `editorId` when the client has no ids.
    std::string CurrentId(const std::string& editorId) const;

    struct FailureStep {
        /// The index moved, so the current ad object is dropped.
        bool moved = false;
        /// Load again now.
        bool reload = false;
    };
    FailureStep OnLoadFailed();
    void OnClosed();

    int index() const { return index_; }
    int failures() const { return failures_; }

  private:
    std::vector<std::string> ids_;
    bool hasIds_ = false;
    int index_ = 0;
    int failures_ = 0;
};

}  // namespace Zanth::Ads
