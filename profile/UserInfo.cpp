#include "profile/UserInfo.h"

#include "engine/platform/Guid.h"

namespace Zanth {

UserInfo UserInfo::CreateDefault() {
    UserInfo info;
    info.UserId = engine::Guid::NewGuid();
    info.Name = DefaultName(info.UserId);
    return info;
}

std::string UserInfo::DefaultName(const std::string& userId) {
    return "Player " + userId.substr(0, 4);
}

}  // namespace Zanth
