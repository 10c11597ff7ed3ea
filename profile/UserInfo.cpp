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
    // Four characters, not four bytes: an identity read from storage need not be a GUID, and half a
    // UTF-8 sequence would make a name the JSON writer cannot store.
    std::size_t end = 0;
    for (int characters = 0; end < userId.size() && characters < 4; ++characters) {
        ++end;
        while (end < userId.size() && (static_cast<unsigned char>(userId[end]) & 0xC0) == 0x80)
            ++end;
    }
    return "Player " + userId.substr(0, end);
}

}  // namespace Zanth
