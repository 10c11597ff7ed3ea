#pragma once
// IProfileTips: the floating tip the profile shows when a purchase is short ("Insufficient coins!",
// "Insufficient diamonds!"). The dialogs subsystem installs its sink with Set; until then (and after
// Set(nullptr)) tips only log at debug level.

#include <memory>
#include <string_view>

namespace Zanth {

class IProfileTips {
  public:
    virtual ~IProfileTips() = default;
    virtual void ShowTips(std::string_view text) = 0;

    static IProfileTips& Current();
    static void Set(std::shared_ptr<IProfileTips> sink);
};

}  // namespace Zanth
