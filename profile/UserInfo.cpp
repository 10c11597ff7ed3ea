#include "profile/UserInfo.h"

#include "engine/platform/Guid.h"

namespace Zanth {

UserInfo UserInfo::CreateDefault() {
    UserInfo info;
    info.UserId = engine::Guid::NewGuid();
    info.Name = "Player " + info.UserId.substr(0, 4);
    return info;
}

}  // namespace Zanth
