// RankingPanel::Build: the panel's widgets, authored for the 1080 x 1920 reference like the menu:
// a tall card with the title, a scrolling list of rows, the player's own figures under it and the
// Fight and Back buttons at the bottom; the name pop-up sits over the card.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/locale/Localization.h"
#include "engine/render/SpriteAssets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "progression/ItemforRank.h"
#include "progression/RankingPanel.h"

namespace Zanth {
namespace {

constexpr engine::Color kInk{0.12f, 0.08f, 0.02f, 1.0f};
constexpr engine::Color kGold{0.98f, 0.78f, 0.25f, 1.0f};
constexpr engine::Color kSlate{0.55f, 0.62f, 0.72f, 1.0f};
constexpr engine::Color kCard{0.08f, 0.12f, 0.2f, 1.0f};
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// The list is 900 wide and its layout pads 20 on each side, which leaves exactly these 860; change
// the width here and in Build together.
constexpr glm::vec2 kRowSize{860.0f, 112.0f};

// The anchors stay as Create made them, so `at` is an offset from the parent by those anchors; a
// node that must stretch or stick to an edge, like the list's content, sets its own instead.
engine::RectTransform& Node(engine::Scene& scene, engine::GameObject& parent, const char* name,
                            glm::vec2 size, glm::vec2 at) {
    engine::RectTransform& rt = engine::RectTransform::Create(scene, name, &parent);
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(at);
    return rt;
}

// Text stays on one line because wrapping is off, so `size` has to leave room for the longest
// string, translations included. The returned reference lets Build keep the labels that are filled
// in later.
engine::Text& Label(engine::Scene& scene, engine::GameObject& parent, const std::string& text, float fontSize,
                    glm::vec2 size, glm::vec2 at,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                    engine::Color color = kWhite) {
    auto& label = Node(scene, parent, "label", size, at).gameObject().AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.color = color;
    label.wrap = false;
    return label;
}

engine::Image& Picture(engine::Scene& scene, engine::GameObject& parent, const char* name, const char* sprite,
                       glm::vec2 size, glm::vec2 at, engine::Color color = kWhite) {
    auto& image = Node(scene, parent, name, size, at).gameObject().AddComponent<engine::Image>();
    image.sprite = engine::SpriteAssets::Get(sprite);
    image.color = color;
    return image;
}

// The English text serves both as the lookup key and as the fallback, so a missing translation
// still gives a readable button. The font follows the height: a button 140 tall gets 140 * 0.42 =
// 58.8. The label is a child of the picture and sits 4 units above its centre.
engine::Button& PillButton(engine::Scene& scene, engine::GameObject& parent, const char* name,
                           const char* key, glm::vec2 size, glm::vec2 at, engine::Color color) {
    engine::Image& back = Picture(scene, parent, name, "UI/button", size, at, color);
    auto& button = back.gameObject().AddComponent<engine::Button>();
    Label(scene, back.gameObject(), engine::Localization::Translate(key, key), size.y * 0.42f, size,
          {0.0f, 4.0f}, engine::TextAnchor::MiddleCenter, kInk);
    return button;
}

// Makes one row with no parent and empty texts, leaving the placing to whoever instantiates it.
// The sprites and child widgets are handed to ItemforRank, so the row can be filled without
// searching its children by name.
engine::GameObject& BuildRow(engine::Scene& scene) {
    engine::RectTransform& rt = engine::RectTransform::Create(scene, "rankRow");
    rt.sizeDelta = kRowSize;
    auto& back = rt.gameObject().AddComponent<engine::Image>();
    back.sprite = engine::SpriteAssets::Get("UI/row");
    // Neither the row's background nor its medal is a pointer target, so they do not catch presses
    // meant for the list behind them.
    back.raycastTarget = false;
    auto& row = rt.gameObject().AddComponent<ItemforRank>();
    row.back = &back;
    // The normal background is kept beside the highlighted one, because a row that has shown the
    // player's own entry needs it to change back.
    row.rowSprite = back.sprite;
    row.selfRowSprite = engine::SpriteAssets::Get("UI/row_self");
    row.RankThreeSprit = {engine::SpriteAssets::Get("UI/medal1"), engine::SpriteAssets::Get("UI/medal2"),
                          engine::SpriteAssets::Get("UI/medal3")};
    engine::Image& ico = Picture(scene, rt.gameObject(), "ico", "UI/medal1", {92.0f, 92.0f}, {-360.0f, 0.0f});
    ico.preserveAspect = true;
    ico.raycastTarget = false;
    row.ico = &ico;
    // The rank number shares its centre, x = -360, with the medal, so the two are alternatives for
    // one spot and not neighbours.
    row.txtRank = &Label(scene, rt.gameObject(), "", 52.0f, {120.0f, 100.0f}, {-360.0f, 0.0f});
    // Across the row, which spans -430 to 430, the name covers -280 to 200 and the level 220 to
    // 420. That leaves 20 units between them, so widening one means moving the other.
    row.tetName = &Label(scene, rt.gameObject(), "", 48.0f, {480.0f, 100.0f}, {-40.0f, 0.0f},
                         engine::TextAnchor::MiddleLeft);
    row.txtLv = &Label(scene, rt.gameObject(), "", 44.0f, {200.0f, 100.0f}, {320.0f, 0.0f},
                       engine::TextAnchor::MiddleRight, kGold);
    return rt.gameObject();
}

}  // namespace

// Works from back to front: dimmed background, card, list, the player's figures, buttons, then the
// pop-up. The component is added midway, once the list content it refers to exists, and gets its
// remaining references as the widgets are made. Wire comes last.
RankingPanel& RankingPanel::Build(engine::Scene& scene, engine::GameObject& parent, GameContext& context) {
    engine::RectTransform& root = engine::RectTransform::Create(scene, "rankingPanel", &parent);
    root.Stretch();
    // The panel's components wake inactive: the references are set first, then it is shown on demand.
    root.gameObject().SetActive(false);
    // The dimming image sits on the stretched root itself, so it covers the whole parent and not
    // just the card.
    auto& dim = root.gameObject().AddComponent<engine::Image>();
    dim.color = engine::Color{0.0f, 0.02f, 0.05f, 0.72f};

    engine::Image& card =
        Picture(scene, root.gameObject(), "card", "UI/Menu/panel", {980.0f, 1640.0f}, {0.0f, 0.0f}, kCard);
    engine::GameObject& c = card.gameObject();
    Label(scene, c, engine::Localization::Translate("Leaderboard", "Leaderboard"), 84.0f, {900.0f, 120.0f},
          {0.0f, 720.0f}, engine::TextAnchor::MiddleCenter, kGold);

    // The scrolling list.
    engine::RectTransform& view = Node(scene, c, "scrollView", {900.0f, 1000.0f}, {0.0f, 110.0f});
    // The mask clips rows that scroll beyond the 900 x 1000 window; without it they would be drawn
    // over the title and the figures below.
    view.gameObject().AddComponent<engine::RectMask2D>();
    auto& viewBack = view.gameObject().AddComponent<engine::Image>();
    viewBack.color = engine::Color{0.0f, 0.0f, 0.0f, 0.25f};
    engine::RectTransform& content = engine::RectTransform::Create(scene, "content", &view.gameObject());
    // Both anchors lie on the window's top edge and the pivot is at the top, so the content starts
    // there and grows downwards as rows are added. A width delta of 0 means the full width of the
    // window.
    content.anchorMin = {0.0f, 1.0f};
    content.anchorMax = {1.0f, 1.0f};
    content.pivot = {0.5f, 1.0f};
    content.sizeDelta = {0.0f, 0.0f};
    auto& layout = content.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    layout.padding = {20.0f, 20.0f, 6.0f, 6.0f};
    layout.spacing = 8.0f;
    layout.childAlignment = engine::TextAnchor::UpperCenter;
    // The content's height follows its rows, which gives the scroll view its range. Ten rows need
    // 10 * 112 + 9 * 8 + 12 = 1204 units, so 204 of them lie outside the 1000 visible.
    layout.fitHeightToContent = true;
    auto& scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    scroll.content = &content;
    scroll.horizontal = false;
    scroll.vertical = true;

    // The player's own figures.
    engine::Image& mine = Picture(scene, c, "mine", "UI/Menu/panel", {900.0f, 300.0f}, {-0.0f, -570.0f},
                                  engine::Color{0.05f, 0.08f, 0.14f, 0.9f});
    engine::GameObject& m = mine.gameObject();
    auto& panel = root.gameObject().AddComponent<RankingPanel>(context);
    panel.transContent = &content;
    // The template is the function itself, so no prototype row has to be kept in the scene.
    panel.itemObj = &BuildRow;
    panel.txtName =
        &Label(scene, m, "", 50.0f, {560.0f, 70.0f}, {-130.0f, 100.0f}, engine::TextAnchor::MiddleLeft);
    panel.txtLv = &Label(scene, m, "", 46.0f, {220.0f, 70.0f}, {320.0f, 100.0f},
                         engine::TextAnchor::MiddleRight, kGold);
    panel.txtCurRank =
        &Label(scene, m, "", 44.0f, {840.0f, 64.0f}, {0.0f, 25.0f}, engine::TextAnchor::MiddleLeft);
    panel.txtLastBeyond =
        &Label(scene, m, "", 38.0f, {840.0f, 64.0f}, {0.0f, -45.0f}, engine::TextAnchor::MiddleLeft, kSlate);
    engine::Image& pen =
        Picture(scene, m, "iptNameIco", "UI/Leaderboard/pencil", {84.0f, 84.0f}, {390.0f, 25.0f});
    pen.preserveAspect = true;
    // The click handlers hold the panel weakly and look it up at each press, so a press after the
    // panel is destroyed does nothing.
    const engine::WeakRef<RankingPanel> self = &panel;
    // Turns a member function of the panel into a click handler; the pencil, Back, OK and Cancel
    // share it.
    auto call = [self](void (RankingPanel::*method)()) {
        return [self, method] {
            if (RankingPanel* p = self.Get())
                (p->*method)();
        };
    };
    auto& penButton = pen.gameObject().AddComponent<engine::Button>();
    penButton.onClick.Subscribe(penButton, call(&RankingPanel::OnClickIptName));
    panel.IptNameIco = &pen.gameObject();

    // Fight gets no handler here, unlike Back: its reference goes to the panel and Wire binds it.
    panel.btnFight = &PillButton(scene, c, "fight", "Fight", {420.0f, 140.0f}, {-220.0f, -760.0f}, kGold);
    engine::Button& back = PillButton(scene, c, "back", "Back", {340.0f, 140.0f}, {240.0f, -760.0f}, kSlate);
    back.onClick.Subscribe(back, call(&RankingPanel::OnClickBack));

    // The name pop-up.
    engine::Image& pop = Picture(scene, root.gameObject(), "iptNamePanel", "UI/Menu/panel", {860.0f, 560.0f},
                                 {0.0f, 0.0f}, engine::Color{0.1f, 0.15f, 0.26f, 1.0f});
    // The pop-up hangs from the root and is created after the card, so it is a sibling drawn over
    // it and does not depend on the card's layout.
    engine::GameObject& p = pop.gameObject();
    Label(scene, p, engine::Localization::Translate("Your name", "Your name"), 64.0f, {760.0f, 100.0f},
          {0.0f, 180.0f});
    engine::Image& fieldBack = Picture(scene, p, "field", "UI/Menu/field", {680.0f, 120.0f}, {0.0f, 30.0f});
    auto& field = fieldBack.gameObject().AddComponent<engine::InputField>();
    field.textComponent = &Label(scene, fieldBack.gameObject(), "", 54.0f, {620.0f, 110.0f}, {0.0f, 0.0f},
                                 engine::TextAnchor::MiddleCenter, kInk);
    // This only limits how much can be typed; the checks on the name itself belong to the panel.
    field.characterLimit = 32;
    panel.iptName = &field;
    engine::Button& ok = PillButton(scene, p, "ok", "OK", {300.0f, 120.0f}, {-170.0f, -170.0f}, kGold);
    ok.onClick.Subscribe(ok, call(&RankingPanel::OnClickIptNameOk));
    engine::Button& cancel =
        PillButton(scene, p, "cancel", "Cancel", {300.0f, 120.0f}, {170.0f, -170.0f}, kSlate);
    cancel.onClick.Subscribe(cancel, call(&RankingPanel::OnClickIptNameCancel));
    panel.iptNamePanel = &p;
    // Has to stay after the last reference is set, since it binds and hides widgets through them.
    panel.Wire();
    return panel;
}

}  // namespace Zanth
