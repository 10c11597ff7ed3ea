#pragma once
// OwnAdCfg: one of the maker's other games, as the game-list service describes it. The member names
// are the wire names. The widget reads appName, iconURL, title, packageName, link and gifLink.

#include "engine/json/JsonFields.h"

#include <string>

namespace Zanth::OwnAd {

struct OwnAdCfg {
    std::string appName;
    std::string iconURL;
    std::string title;
    std::string showMore;
    std::string moreText;
    std::string packageName;
    std::string link;
    std::string bannerLink;
    std::string interLink;
    std::string gifLink;
    std::string videoLink;

    RB_JSON_FIELDS(appName, iconURL, title, showMore, moreText, packageName, link, bannerLink, interLink,
                   gifLink, videoLink)
};

}  // namespace Zanth::OwnAd
