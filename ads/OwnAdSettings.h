#pragma once
// OwnAdSettings: the editor values of the cross-promotion widget (scene data "OwnAds").

#include "engine/json/JsonFields.h"

#include <glm/vec2.hpp>

namespace Zanth::OwnAd {

/// The widget's display styles.
enum class MoreGameAdType { None = 0, GameList = 1, Gif = 2 };

struct OwnAdSettings {
    /// 0 nothing, 1 a list of game rows, 2 the animated banner.
    int moreGameAdType = 2;
    /// Draw the banner on the scene's second display spot instead of the widget.
    bool m_isPlaySelfGIF = false;
    /// Banner frames per second.
    int m_frameCount = 21;
    /// Complete plays of one banner before the next.
    int loopTimes = 2;
    /// Where the widget sits: an anchor of the menu's canvas and the offset of the widget's matching
    /// corner from it, in reference units.
    glm::vec2 anchor{1.0f, 0.0f};
    glm::vec2 offset{-60.0f, 60.0f};
    /// Extra room left below the widget while the ad banner shows at the bottom of the screen.
    float bannerClearance = 170.0f;
    glm::vec2 bannerSize{600.0f, 225.0f};
    float nameFontSize = 50.0f;
    float titleFontSize = 32.0f;
    /// The game-list style: rows and their icons.
    glm::vec2 rowSize{640.0f, 130.0f};
    float iconSize = 110.0f;

    RB_JSON_FIELDS(moreGameAdType, m_isPlaySelfGIF, m_frameCount, loopTimes, anchor, offset, bannerClearance,
                   bannerSize, nameFontSize, titleFontSize, rowSize, iconSize)

    static OwnAdSettings Load();
};

}  // namespace Zanth::OwnAd
