/*
 * Builds the widget's object tree in code and connects it to the rest of the game. The root stays
 * inactive while the banner body, the game list and the OwnAdShow component are created and
 * linked, because waking it starts the list request and uses those links. Both styles are built
 * every time, and OwnAdShow decides which one appears. Callbacks into the widget hold it weakly,
 * while the banner query and the row maker refer to the context and the scene directly, so those
 * two must outlive it.
 */
#include "ads/OwnAds.h"

#include "ads/GIFPlay.h"
#include "ads/ItemForOwnAd.h"
#include "ads/OwnAdLocaData.h"
#include "ads/OwnAdSettings.h"
#include "ads/OwnAdShow.h"
#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "menu/MenuWidgets.h"

namespace {

using namespace Zanth::OwnAd;

// Above the menu, under its dimming and panels, so a dialog over the menu covers the widget.
constexpr int kOwnAdOrder = 2;
// Sizes in the canvas's units. The body height below is derived from them, so a change here moves
// the texts and the banner together.
constexpr float kPad = 20.0f;
constexpr float kNameHeight = 70.0f;
constexpr float kTitleHeight = 80.0f;

engine::RectTransform& Corner(engine::Scene& scene, engine::GameObject& parent, const char* name,
                              glm::vec2 size, glm::vec2 at, glm::vec2 anchor) {
    engine::RectTransform& rt = engine::RectTransform::Create(scene, name, &parent);
    // Both anchors and the pivot are the same point, so `at` is the distance between matching
    // corners. With anchor (1, 0) and offset (-60, 60), the widget's bottom right corner sits 60
    // left of and 60 above the parent's.
    rt.SetAnchors(anchor, anchor);
    rt.pivot = anchor;
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(at);
    return rt;
}

// One row of the game-list style: icon on the left, the name and the line beside it.
ItemForOwnAd& MakeRow(engine::Scene& scene, engine::GameObject& parent, const OwnAdSettings& s) {
    engine::RectTransform& rt = engine::RectTransform::Create(scene, "ownAdRow", &parent);
    rt.sizeDelta = s.rowSize;
    auto& back = rt.gameObject().AddComponent<engine::Image>();
    back.color = engine::Color{0.05f, 0.08f, 0.14f, 0.85f};
    auto& button = rt.gameObject().AddComponent<engine::Button>();
    // Positions are measured from the row's centre. For a 640 wide row and a 110 icon, x is -320 +
    // 55 + 10 = -255, which leaves 10 units at the left edge.
    engine::RectTransform& icon = MenuWidgets::Node(scene, rt.gameObject(), "icon", {s.iconSize, s.iconSize},
                                                    {-s.rowSize.x / 2 + s.iconSize / 2 + 10.0f, 0.0f});
    auto& iconImage = icon.gameObject().AddComponent<engine::Image>();
    iconImage.preserveAspect = true;
    // With the same sizes the text is 640 - 110 - 40 = 490 wide and centred at 60, so it runs from
    // -185 to 305, 15 units clear of both the icon and the right edge.
    const float textWidth = s.rowSize.x - s.iconSize - 40.0f;
    const float textX = s.iconSize / 2 + 5.0f;
    auto& name =
        MenuWidgets::Label(scene, rt.gameObject(), "", s.nameFontSize * 0.8f, {textWidth, 50.0f},
                           {textX, 25.0f}, false, engine::TextAnchor::MiddleLeft, MenuWidgets::kGold);
    auto& line = MenuWidgets::Label(scene, rt.gameObject(), "", s.titleFontSize * 0.8f, {textWidth, 50.0f},
                                    {textX, -25.0f}, false, engine::TextAnchor::MiddleLeft);
    // The row is returned with empty texts; InitAd fills it through Init and ShowAd.
    auto& row = rt.gameObject().AddComponent<ItemForOwnAd>();
    row.txtName = &name;
    row.txtContent = &line;
    row.imgIco = &iconImage;
    row.btnClick = &button;
    return row;
}

}  // namespace

OwnAdShow& BuildOwnAds(engine::Scene& scene, GameContext& ctx) {
    const OwnAdSettings s = OwnAdSettings::Load();
    // Must be set before the root wakes, since the answer to the request started there checks it
    // before writing files.
    OwnAdLocaData::keepFiles = engine::DataFolder::IsWritable(engine::DataFolder::Get());
    if (!OwnAdLocaData::keepFiles)
        engine::Log::Info("cross-promotion: the data folder cannot be written; banners are fetched each run");
    engine::Canvas& canvas = engine::Canvas::Create(scene, "OwnAd", kOwnAdOrder);
    engine::GameObject& root = canvas.gameObject();
    root.SetActive(false);  // wired up first, woken below

    // For a 600 by 225 banner this gives 640 by 435. The three vertical pads lie above the name,
    // between the line and the banner, and below the banner.
    const glm::vec2 bodySize{s.bannerSize.x + 2 * kPad,
                             s.bannerSize.y + kNameHeight + kTitleHeight + 3 * kPad};
    engine::RectTransform& body = Corner(scene, root, "ownAdBody", bodySize, s.offset, s.anchor);
    auto& group = body.gameObject().AddComponent<engine::CanvasGroup>();
    MenuWidgets::Panel(scene, body.gameObject(), "back", bodySize, {0.0f, 0.0f},
                       engine::Color{0.05f, 0.08f, 0.14f, 0.82f});
    // The texts are placed down from the top edge and the banner up from the bottom. At a height
    // of 435, top is 217.5, the name is centred at 162.5 and the line at 87.5; the banner at -85
    // ends 20 below the line.
    const float top = bodySize.y / 2;
    auto& name = MenuWidgets::Label(scene, body.gameObject(), "", s.nameFontSize,
                                    {s.bannerSize.x, kNameHeight}, {0.0f, top - kPad - kNameHeight / 2},
                                    false, engine::TextAnchor::MiddleCenter, MenuWidgets::kGold);
    auto& line =
        MenuWidgets::Label(scene, body.gameObject(), "", s.titleFontSize, {s.bannerSize.x, kTitleHeight},
                           {0.0f, top - kPad - kNameHeight - kTitleHeight / 2}, false);

    engine::RectTransform& banner = MenuWidgets::Node(scene, body.gameObject(), "bestGif", s.bannerSize,
                                                      {0.0f, -bodySize.y / 2 + kPad + s.bannerSize.y / 2});
    auto& bannerImage = banner.gameObject().AddComponent<engine::Image>();
    bannerImage.color = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    auto& press = banner.gameObject().AddComponent<engine::Button>();
    auto& gif = banner.gameObject().AddComponent<Zanth::GIFPlay>();
    gif.m_RawImage = &bannerImage;
    gif.m_frameCount = s.m_frameCount;
    gif.loopTimes = s.loopTimes;

    // The game-list style: rows stacked under a heading.
    engine::RectTransform& list =
        Corner(scene, root, "ownAdList", {s.rowSize.x, s.rowSize.y * 4}, s.offset, s.anchor);
    // Centred half its own height above the list's top edge, so it sits outside the list: with
    // rows 130 high, at 260 + 35 = 295. It doubles as the title that OwnAdShow hides until a row
    // is shown.
    engine::Text& heading =
        MenuWidgets::Label(scene, list.gameObject(), "OwnAd_MoreGames", s.nameFontSize,
                           {s.rowSize.x, kNameHeight}, {0.0f, s.rowSize.y * 2 + kNameHeight / 2}, true,
                           engine::TextAnchor::MiddleCenter, MenuWidgets::kGold);
    engine::RectTransform& content =
        MenuWidgets::Node(scene, list.gameObject(), "content", {s.rowSize.x, s.rowSize.y * 4}, {0.0f, 0.0f});
    auto& layout = content.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 10.0f;

    auto& show = root.AddComponent<OwnAdShow>();
    show.moreGameAdType = static_cast<MoreGameAdType>(s.moreGameAdType);
    show.m_isPlaySelfGIF = s.m_isPlaySelfGIF;
    show.canvas = &canvas;
    show.bestGifObj = &gif;
    // The group covers the whole body, so the name, line and backing fade with the banner.
    show.gifModule = &group;
    show.listModule = &list.gameObject();
    show.contentParent = &content.gameObject();
    show.title = &heading.gameObject();
    show.txtGameName = &name;
    show.txtTitle = &line;
    show.body = &body;
    show.bodyOffset = s.offset;
    show.bannerClearance = s.bannerClearance;
    // The settings are copied because `s` is a local that is gone when rows are made, after the
    // list has arrived.
    show.itemAdObj = [&scene, s](engine::GameObject& parent) -> ItemForOwnAd& {
        return MakeRow(scene, parent, s);
    };
    GameContext* context = &ctx;
    // The banner service is looked up at each call, so the one registered at that moment answers.
    // Update calls this every frame.
    show.bannerAtBottom = [context] { return context->services.banner->BannerAtBottom(); };
    const engine::WeakRef<OwnAdShow> self = &show;
    // The player reports the address of the banner it shows, which is how the texts and the press
    // target follow the picture.
    gif.onShowGif = [self](const std::string& url) {
        if (OwnAdShow* widget = self.Get())
            widget->RefreshGifTitl(url);
    };
    press.onClick.Subscribe(show, [self] {
        if (OwnAdShow* widget = self.Get())
            widget->ClickToShowGifLink();
    });
    ctx.services.ownAd.Set(show, &show);
    // The widget counts as in the menu until the first state change arrives, because menuShown_
    // starts as true.
    ctx.events.stateChanged.Subscribe(show, [self](const StateChangeEvent& e) {
        if (OwnAdShow* widget = self.Get())
            widget->SetMenuShown(e.state == GameState::Menu);
    });
    // Awake runs from here with every link in place. It may switch the root off again, for
    // instance when no service address is set.
    root.SetActive(true);
    return show;
}
