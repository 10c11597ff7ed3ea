#pragma once
// OwnAdShow: the menu's cross-promotion widget. It asks for the promoted-game list, then either shows
// the games' animated banners one after another, with the game's name and line above the banner
// (style Gif), or a list of game rows (style GameList), or nothing. A press opens the game's store
// page. It draws only in the menu, and not while a panel over the menu asked it away.

#include "ads/OtherGifTarget.h"
#include "ads/OwnAdCfg.h"
#include "ads/OwnAdSettings.h"
#include "common/MatchServices.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/vec2.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class CanvasGroup;
class RectTransform;
class GameObject;
class Scene;
class Text;
}  // namespace engine

namespace Zanth {
class GIFPlay;
}

namespace Zanth::OwnAd {

class ItemForOwnAd;

class OwnAdShow : public engine::Component, public IOwnAd {
  public:
    static inline engine::WeakRef<OwnAdShow> instance;
    static inline bool isHadAwake = false;
    static void ResetClassStateForTests();

    MoreGameAdType moreGameAdType = MoreGameAdType::Gif;
    bool m_isPlaySelfGIF = false;
    /// Makes one more row for the game list under `contentParent`.
    std::function<ItemForOwnAd&(engine::GameObject& contentParent)> itemAdObj;
    engine::GameObject* contentParent = nullptr;
    engine::GameObject* title = nullptr;
    GIFPlay* bestGifObj = nullptr;
    engine::CanvasGroup* gifModule = nullptr;
    engine::GameObject* listModule = nullptr;
    engine::Text* txtTitle = nullptr;
    engine::Text* txtGameName = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::WeakRef<OtherGifTarget> otherGifTarget;
    std::vector<ItemForOwnAd*> allAd;
    std::vector<OwnAdCfg> m_cfg;
    std::optional<OwnAdCfg> curGifCfg;
    /// The widget's body, lifted by bannerClearance while bannerAtBottom answers true.
    engine::RectTransform* body = nullptr;
    glm::vec2 bodyOffset{0.0f};
    float bannerClearance = 0.0f;
    std::function<bool()> bannerAtBottom;

    /// Shows or hides the widget (panels over the menu hide it while they show).
    void SetOwnADState(bool state) override;
    /// Whether it is in the menu (it never draws in a match).
    void SetMenuShown(bool shown);
    void SetGifModuleState(bool state);
    void SetTitleState(bool state);
    void RefreshGifTitl(const std::string& url);
    void ClickToShowGifLink();
    /// Opens the store page of `cfg`'s game, when its package id is a valid one.
    void OpenMoreGameLink(const std::optional<OwnAdCfg>& cfg);
    void InitAd();
    void InitAwake();
    void ReFindOtherGif();

    /// Whether the widget draws now.
    bool IsDrawn() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnGameList();
    void UpdateDrawn();

    bool ownAdState_ = true;
    bool menuShown_ = true;
    bool hasList_ = false;
};

}  // namespace Zanth::OwnAd
