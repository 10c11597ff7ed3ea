// InGameUIManager: building the interface, its results and statistics panels, and hooking them to
// the match's events.

#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/OutlinedRect2D.h"
#include "engine/render/SpriteAssets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hud/HudWidgets.h"
#include "hud/InGameUIManager.h"
#include "hud/ItemForRankPanel.h"
#include "hud/PlayerStatisticPanel.h"
#include "hud/SuccessPanelCtrl.h"
#include "match/CharacterTemplates.h"
#include "match/GameManager.h"

using namespace HudWidgets;

namespace {

// Builds the match interface in code and wires it to the match. Build adds the HUD component
// first, because the helpers read its settings and store references to their widgets in its
// fields. The results and statistics panels get canvases of their own, with higher orders than the
// HUD's. The HUD's root and both panels start hidden, and Listen subscribes to the match's events
// only after the widgets are in place. A click goes from its button through a weak reference to
// the component that handles it.
constexpr int kHudOrder = 20;
constexpr int kResultsOrder = 40;
constexpr int kStatisticsOrder = 45;
constexpr float kRowWidth = 400.0f;
// Height and gap together make the row step, 54 + 6 = 60 units. BuildScoreBoard uses that step for
// the board's height and for each row's offset, so both follow a change here.
constexpr float kRowHeight = 54.0f;
constexpr float kRowGap = 6.0f;
const engine::Color kDark{0.05f, 0.07f, 0.11f, 0.72f};
const engine::Color kGold{0.98f, 0.78f, 0.25f, 1.0f};
const engine::Color kInk{0.12f, 0.08f, 0.02f, 1.0f};

// Fitting the whole 1920-unit-tall reference into a landscape window would make the controls tiny;
// blending width and height keeps them a comfortable size there and changes nothing in portrait.
void ReadableInLandscape(engine::Canvas& canvas) {
    canvas.scaleMode = engine::Canvas::ScaleMode::MatchWidthOrHeight;
    // Halfway between 0 and 1, so width and height weigh the same in the scale.
    canvas.matchWidthOrHeight = 0.5f;
}

// Wraps a HUD method as a click handler. The handler holds the HUD weakly and does nothing once it
// is gone. The callable is copied into the handler, so it may be a temporary, but it must be
// callable as const because the handler's lambda is not mutable.
template <class F>
void OnClick(engine::Button& button, InGameUIManager& hud, F&& call) {
    const engine::WeakRef<InGameUIManager> self = &hud;
    button.onClick.Subscribe(hud, [self, call] {
        if (InGameUIManager* h = self.Get())
            call(*h);
    });
}

// Adds one entry per row to each of the five row vectors. The scoreboard code measures only the
// backgrounds and uses the same index for the others, so a widget added to or dropped from a row
// must keep the vectors equally long.
void BuildScoreBoard(engine::Scene& scene, engine::GameObject& root, InGameUIManager& hud) {
    const HudSettings& s = hud.settings();
    // Five rows, for example, would give 5 * 60 = 300 units, the last gap included.
    const float height = static_cast<float>(s.scoreBarCount) * (kRowHeight + kRowGap);
    engine::RectTransform& board =
        Node(scene, "scoreBarParent", root, {1.0f, 1.0f}, {-24.0f, -150.0f}, {kRowWidth, height});
    hud.scoreBarParent = &board.gameObject();
    for (int i = 0; i < s.scoreBarCount; ++i) {
        // Rows hang from the board's top edge and go down by 60 units each, so row 2 sits at -120.
        engine::RectTransform& row =
            Node(scene, "row", board.gameObject(), {0.5f, 1.0f},
                 {0.0f, -static_cast<float>(i) * (kRowHeight + kRowGap)}, {kRowWidth, kRowHeight});
        engine::GameObject& r = row.gameObject();
        hud.scoreBarBackgrounds.emplace_back(&AddImage(r, "UI/row", s.scoreBoardDefaultColor));
        // Children in this order: flag, rank, name, score.
        engine::RectTransform& flag = Node(scene, "flag", r, {0.0f, 0.5f}, {12.0f, 0.0f}, {44.0f, 30.0f});
        hud.countryIcos.emplace_back(&AddImage(flag.gameObject(), "UI/flag_default"));
        // The rank label starts at 66 and is 400 - 76 = 324 units wide, so it ends at 390 and runs
        // over the name and score columns. FFA writes only a number into it, while Teams and Tag
        // write their whole line there.
        hud.scoreBarTexts.emplace_back(&Label(scene, "rank", r, {0.0f, 0.5f}, {66.0f, 0.0f},
                                              {kRowWidth - 76.0f, kRowHeight}, 34.0f,
                                              engine::TextAnchor::MiddleLeft));
        hud.barNameTexts.emplace_back(&Label(scene, "name", r, {0.0f, 0.5f}, {104.0f, 0.0f},
                                             {210.0f, kRowHeight}, 30.0f, engine::TextAnchor::MiddleLeft));
        hud.scoreBarScoreText.emplace_back(&Label(scene, "score", r, {1.0f, 0.5f}, {-14.0f, 0.0f},
                                                  {76.0f, kRowHeight}, 30.0f,
                                                  engine::TextAnchor::MiddleRight));
    }
}

void BuildTopCentre(engine::Scene& scene, engine::GameObject& root, InGameUIManager& hud) {
    engine::RectTransform& time =
        Node(scene, "timePanel", root, {0.5f, 1.0f}, {0.0f, -28.0f}, {230.0f, 96.0f});
    AddImage(time.gameObject(), "UI/pill", kDark);
    hud.timePanel = &time.gameObject();
    engine::RectTransform& clockFace = Fill(scene, "txtTime", time.gameObject());
    // The time here is only a first text; the label is kept in txtTime so that it can be
    // rewritten.
    hud.txtTime = &AddText(clockFace.gameObject(), "02:30", 62.0f);

    engine::RectTransform& score = Node(scene, "score", root, {0.5f, 1.0f}, {0.0f, -134.0f}, {230.0f, 64.0f});
    AddImage(score.gameObject(), "UI/pill", engine::Color{0.05f, 0.07f, 0.11f, 0.5f});
    engine::RectTransform& star =
        Node(scene, "icon", score.gameObject(), {0.0f, 0.5f}, {14.0f, 0.0f}, {44.0f, 44.0f});
    AddImage(star.gameObject(), "UI/score_icon");
    engine::RectTransform& number =
        Node(scene, "scoreText", score.gameObject(), {0.0f, 0.5f}, {66.0f, 0.0f}, {160.0f, 64.0f});
    hud.scoreText = &AddText(number.gameObject(), "0", 42.0f, engine::TextAnchor::MiddleLeft);

    // Teams: the two sides' shares of the summed score, own side from the left.
    engine::RectTransform& bar =
        Node(scene, "TeamScoreBar", root, {0.5f, 1.0f}, {0.0f, -40.0f}, {230.0f, 64.0f});
    hud.teamBar = &bar.gameObject();
    // The other side's colour fills the whole bar, and the own side's fill lies on top as a
    // descendant. Only the fill has to change size to show both shares.
    hud.t2 = &AddImage(bar.gameObject(), "UI/row", engine::Color{0.86f, 0.28f, 0.28f, 1.0f});
    engine::RectTransform& area = Fill(scene, "fillArea", bar.gameObject());
    engine::RectTransform& fill = Fill(scene, "fill", area.gameObject());
    hud.t1 = &AddImage(fill.gameObject(), "UI/row", engine::Color{0.26f, 0.5f, 0.92f, 1.0f});
    auto& slider = bar.gameObject().AddComponent<engine::Slider>();
    // The slider only displays a value, so it takes no input from the player.
    slider.interactable = false;
    slider.fillRect = &fill;
    // Starts at an even split, and sets it without raising the slider's change notification.
    slider.SetValueWithoutNotify(0.5f);
    hud.TeamScoreBar = &slider;
    hud.txtT1Score = &Label(scene, "txtT1Score", bar.gameObject(), {0.0f, 0.5f}, {16.0f, 0.0f},
                            {120.0f, 64.0f}, 38.0f, engine::TextAnchor::MiddleLeft);
    hud.txtT2Score = &Label(scene, "txtT2Score", bar.gameObject(), {1.0f, 0.5f}, {-16.0f, 0.0f},
                            {120.0f, 64.0f}, 38.0f, engine::TextAnchor::MiddleRight);
    // Hidden by default, as the bar belongs to Teams; InitScoreBoard switches it by the mode. It
    // shares the top centre with the clock and score, which is why it must not stay visible in
    // other modes.
    bar.gameObject().SetActive(false);

    // Below the board in portrait, high over the arena in landscape.
    engine::RectTransform& notice =
        Node(scene, "customNotification", root, {0.5f, 0.7f}, {0.0f, 0.0f}, {700.0f, 96.0f});
    hud.customNotification = &AddImage(notice.gameObject(), "UI/pill", kDark);
    engine::RectTransform& noticeText = Fill(scene, "text", notice.gameObject());
    hud.customNotificationText = &AddText(noticeText.gameObject(), "", 46.0f);
    // The text is a child of the pill, so this one switch hides both until there is a notice to
    // show.
    notice.gameObject().SetActive(false);
}

// Makes the shared base of the fire and speed buttons and returns its node, with the button handed
// back through the reference. The node is anchored to the bottom right corner at zero offset, so
// until it is placed elsewhere only a quarter of it lies inside the canvas.
engine::RectTransform& RoundButton(engine::Scene& scene, engine::GameObject& root, const char* name,
                                   float size, engine::Button*& button) {
    engine::RectTransform& node = Node(scene, name, root, {1.0f, 0.0f}, {0.0f, 0.0f}, {size, size});
    // With a centred pivot, the position names the button's centre and scaling works around it.
    node.pivot = {0.5f, 0.5f};
    engine::Image& face =
        AddImage(node.gameObject(), "UI/btn_round", engine::Color{0.08f, 0.11f, 0.18f, 0.62f});
    // The face is the part that receives the pointer. The icons and the ring laid over it are not
    // made raycast targets here, so the press belongs to the face.
    face.raycastTarget = true;
    button = &node.gameObject().AddComponent<engine::Button>();
    return node;
}

// Builds the fire, speed and pause buttons and the skill display. The three buttons lead to the
// HUD's public Click methods, so other input can call the same methods and behave alike. The skill
// display has no button and only shows state.
void BuildControls(engine::Scene& scene, engine::GameObject& root, InGameUIManager& hud) {
    engine::Button* fire = nullptr;
    engine::RectTransform& fireNode = RoundButton(scene, root, "btnFire", 250.0f, fire);
    engine::RectTransform& fireIcon =
        Node(scene, "fakeFixedImg", fireNode.gameObject(), {0.5f, 0.5f}, {0, 0}, {150.0f, 150.0f});
    // The knife stands in when the settings list no active skill icons, because front on an empty
    // vector is undefined.
    hud.fakeFixedImg = &AddImage(fireIcon.gameObject(), hud.settings().activeSkillIcos.empty()
                                                            ? "UI/icon_knife"
                                                            : hud.settings().activeSkillIcos.front());
    hud.btnFire = &fireNode;
    OnClick(*fire, hud, [](InGameUIManager& h) { h.ClickFireButton(); });

    engine::Button* speed = nullptr;
    engine::RectTransform& speedNode = RoundButton(scene, root, "btnSpeedRight", 170.0f, speed);
    engine::RectTransform& fill =
        Node(scene, "speedCDfill", speedNode.gameObject(), {0.5f, 0.5f}, {0, 0}, {170.0f, 170.0f});
    // The ring has the button's own size of 170 units and is filled radially, so its fill amount
    // can show the speed button's cooldown around the rim.
    engine::Image& ring = AddImage(fill.gameObject(), "UI/btn_ring", kGold);
    ring.type = engine::Image::Type::Filled;
    ring.fillMethod = engine::Image::FillMethod::Radial360;
    ring.fillOrigin = 2;
    hud.speedCDfill = &ring;
    engine::RectTransform& speedIcon =
        Node(scene, "icon", speedNode.gameObject(), {0.5f, 0.5f}, {0, 0}, {100.0f, 100.0f});
    AddImage(speedIcon.gameObject(), "UI/icon_speed");
    hud.btnSpeedRight = &speedNode;
    OnClick(*speed, hud, [](InGameUIManager& h) { h.ClickAddSpeedButton(); });

    engine::RectTransform& skill = Node(scene, "skillIco", root, {1.0f, 0.0f}, {0, 0}, {130.0f, 130.0f});
    // Centred like the round buttons, so that all three corner controls are positioned by their
    // centres.
    skill.pivot = {0.5f, 0.5f};
    AddImage(skill.gameObject(), "UI/btn_round", kDark);
    engine::RectTransform& icon =
        Node(scene, "icon", skill.gameObject(), {0.5f, 0.5f}, {0, 0}, {96.0f, 96.0f});
    hud.skillIco = &AddImage(icon.gameObject(), "");
    engine::RectTransform& cd =
        Node(scene, "skillCdFill", skill.gameObject(), {0.5f, 0.5f}, {0, 0}, {130.0f, 130.0f});
    // A translucent black disc of the same 130 units as the badge. Being filled radially, it can
    // cover the icon by degrees as a countdown.
    engine::Image& shade = AddImage(cd.gameObject(), "UI/btn_round", engine::Color{0.0f, 0.0f, 0.0f, 0.55f});
    shade.type = engine::Image::Type::Filled;
    shade.fillMethod = engine::Image::FillMethod::Radial360;
    shade.fillOrigin = 2;
    hud.skillCdFill = &shade;
    // The node holds badge, icon and shade together, so showing or hiding it switches the whole
    // display at once.
    hud.skillIcoNode = &skill;
    skill.gameObject().SetActive(false);

    engine::Button* pause = nullptr;
    engine::RectTransform& pauseNode =
        Node(scene, "pauseButton", root, {1.0f, 1.0f}, {-24.0f, -24.0f}, {110.0f, 110.0f});
    // Pause has its own picture instead of the round face, so its image has to be made a raycast
    // target here for the button to get clicks.
    AddImage(pauseNode.gameObject(), "UI/btn_pause").raycastTarget = true;
    pause = &pauseNode.gameObject().AddComponent<engine::Button>();
    hud.pauseButton = pause;
    OnClick(*pause, hud, [](InGameUIManager& h) { h.ClickPauseButton(); });
}

// The two overlays are hidden in different ways. The damage image stays active with zero alpha, so
// it shows as soon as its alpha rises; the blood image already has its 0.85 alpha and is switched
// on and off as an object. Code that shows either one has to use the matching way.
void BuildFlashes(engine::Scene& scene, engine::GameObject& root, InGameUIManager& hud) {
    engine::RectTransform& damage = Fill(scene, "damageImage", root);
    hud.damageImage = &AddImage(damage.gameObject(), "UI/damage_vignette", engine::Color{1, 1, 1, 0});
    engine::RectTransform& blood = Fill(scene, "bloodImage", root);
    hud.bloodImage = &AddImage(blood.gameObject(), "UI/blood", engine::Color{1, 1, 1, 0.85f});
    blood.gameObject().SetActive(false);
}

// One text cell of a results row, placed by its offset from the row's left edge. Its x and width
// have to agree with the heading above it in BuildRankingList.
engine::Text& Column(engine::Scene& scene, engine::GameObject& row, const char* name, float x, float width,
                     float size, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    return Label(scene, name, row, {0.0f, 0.5f}, {x, 0.0f}, {width, 100.0f}, size, alignment);
}

// Builds one results row and hands its widgets to an ItemForRankPanel. The caller ignores the
// returned item: the results panel is given only the rows' parent, through ctrl.Root.
ItemForRankPanel& BuildRankRow(engine::Scene& scene, engine::GameObject& parent, float y,
                               const HudSettings& s) {
    engine::RectTransform& row =
        Node(scene, "ItemForRankPanel", parent, {0.5f, 1.0f}, {0.0f, y}, {900.0f, 112.0f});
    engine::GameObject& r = row.gameObject();
    AddImage(r, "UI/row", engine::Color{1.0f, 1.0f, 1.0f, 0.08f});
    auto& item = r.AddComponent<ItemForRankPanel>();
    engine::RectTransform& self = Fill(scene, "imgSelf", r);
    // Starts fully transparent, so the row carries no highlight until the alpha is raised.
    item.imgSelf = &AddImage(self.gameObject(), "UI/row_self", engine::Color{1, 1, 1, 0});
    engine::RectTransform& medal = Node(scene, "imgRanking", r, {0.0f, 0.5f}, {18.0f, 0.0f}, {84.0f, 84.0f});
    item.imgRanking = &AddImage(medal.gameObject(), "UI/medal1");
    // The number takes the same slot as the medal, from 18 to 102, so the two lie over each other.
    item.txtRanking = &Column(scene, r, "txtRanking", 18.0f, 84.0f, 50.0f);
    engine::RectTransform& badge = Node(scene, "imgRank", r, {0.0f, 0.5f}, {120.0f, 0.0f}, {72.0f, 72.0f});
    item.imgRank = &AddImage(badge.gameObject(), s.rankBadges.empty() ? "" : s.rankBadges.front());
    item.txtName = &Column(scene, r, "txtName", 208.0f, 300.0f, 42.0f, engine::TextAnchor::MiddleLeft);
    item.txtScore = &Column(scene, r, "txtScore", 510.0f, 130.0f, 42.0f);
    item.txtKillCount = &Column(scene, r, "txtKillCount", 640.0f, 100.0f, 42.0f);
    engine::RectTransform& coin = Node(scene, "coin", r, {0.0f, 0.5f}, {752.0f, 0.0f}, {44.0f, 44.0f});
    AddImage(coin.gameObject(), "UI/coin");
    // The coin covers 752 to 796 and the amount 800 to 890. Together they fill the Coins heading,
    // which starts at 752 and is 140 wide, so ends at 892.
    item.txtCoint = &Column(scene, r, "txtCoint", 800.0f, 90.0f, 42.0f, engine::TextAnchor::MiddleLeft);
    item.medals = s.rankingSpriteThree;
    item.rankBadges = s.rankBadges;
    return item;
}

// Fills the list card with title, headings, rows and exit button, and returns that button through
// the reference so that BuildResults can move it and attach its handler.
void BuildRankingList(engine::Scene& scene, engine::GameObject& panelRoot, SuccessPanelCtrl& ctrl,
                      const HudSettings& s, engine::Button*& exit) {
    AddImage(panelRoot, "UI/panel_tall");
    Label(scene, "title", panelRoot, {0.5f, 1.0f}, {0.0f, -50.0f}, {900.0f, 110.0f}, 84.0f).text =
        Tr("Match Results");
    engine::RectTransform& head =
        Node(scene, "header", panelRoot, {0.5f, 1.0f}, {0.0f, -170.0f}, {900.0f, 60.0f});
    const engine::Color dim{1.0f, 1.0f, 1.0f, 0.6f};
    // The key serves as both the node's name and the text to translate, so renaming a heading also
    // changes its lookup.
    const auto heading = [&](const char* key, float x, float w) {
        engine::Text& t = Label(scene, key, head.gameObject(), {0.0f, 0.5f}, {x, 0.0f}, {w, 60.0f}, 32.0f);
        t.text = Tr(key);
        t.color = dim;
    };
    heading("Rank", 18.0f, 84.0f);
    heading("Name", 208.0f, 300.0f);
    heading("Score", 510.0f, 130.0f);
    heading("Kills", 640.0f, 100.0f);
    heading("Coins", 752.0f, 140.0f);
    engine::RectTransform& root =
        Node(scene, "Root", panelRoot, {0.5f, 1.0f}, {0.0f, -240.0f}, {900.0f, 1000.0f});
    ctrl.Root = &root.gameObject();
    // Rows step down by the controller's rowPitch, the same value BuildResults uses for the card's
    // height. One more row therefore makes the card one pitch taller and still fits.
    for (int i = 0; i < s.rankRowCount; ++i)
        BuildRankRow(scene, root.gameObject(), -static_cast<float>(i) * ctrl.rowPitch, s);
    exit =
        &TextButton(scene, "exit", panelRoot, {0.0f, -640.0f}, {440.0f, 140.0f}, Tr("Continue"), kGold, kInk);
}

// Lays out the winner's card from its top edge downwards with fixed offsets, which suit the fixed
// 880 by 1240 card made in BuildResults. The score, best score and coin texts start without a
// value and are kept in the controller for it to fill.
void BuildWinnerCard(engine::Scene& scene, engine::GameObject& card, SuccessPanelCtrl& ctrl,
                     engine::Button*& next) {
    AddImage(card, "UI/panel_tall");
    Label(scene, "title", card, {0.5f, 1.0f}, {0.0f, -60.0f}, {820.0f, 120.0f}, 96.0f).text = Tr("You Win!");
    engine::RectTransform& trophy =
        Node(scene, "trophy", card, {0.5f, 1.0f}, {0.0f, -200.0f}, {300.0f, 300.0f});
    AddImage(trophy.gameObject(), "UI/trophy");
    ctrl.txtSuperScore =
        &Label(scene, "txtSuperScore", card, {0.5f, 1.0f}, {0.0f, -520.0f}, {820.0f, 140.0f}, 120.0f);
    engine::Text& best =
        Label(scene, "txtSuperBestScore", card, {0.5f, 1.0f}, {0.0f, -660.0f}, {820.0f, 70.0f}, 48.0f);
    best.color = engine::Color{1.0f, 1.0f, 1.0f, 0.75f};
    ctrl.txtSuperBestScore = &best;
    engine::RectTransform& coins =
        Node(scene, "coins", card, {0.5f, 1.0f}, {0.0f, -750.0f}, {360.0f, 100.0f});
    engine::RectTransform& coin =
        Node(scene, "coin", coins.gameObject(), {0.0f, 0.5f}, {20.0f, 0.0f}, {84.0f, 84.0f});
    AddImage(coin.gameObject(), "UI/coin");
    engine::RectTransform& coinText =
        Node(scene, "txtSuperCoin", coins.gameObject(), {0.0f, 0.5f}, {120.0f, 0.0f}, {240.0f, 100.0f});
    engine::Text& coinLabel =
        AddText(coinText.gameObject(), "", 64.0f, engine::TextAnchor::MiddleLeft, kGold);
    ctrl.txtSuperCoin = &coinLabel;
    next = &TextButton(scene, "next", card, {0.0f, -420.0f}, {440.0f, 140.0f}, Tr("Next"), kGold, kInk);
}

// Builds the results canvas with two cards, the ranking list and the winner's card, both driven by
// one SuccessPanelCtrl. The controller is added before the cards because their builders read its
// layout values and store widgets in it.
SuccessPanelCtrl& BuildResults(engine::Scene& scene, GameContext& context, InGameUIManager& hud) {
    const HudSettings& s = hud.settings();
    engine::Canvas& canvas = engine::Canvas::Create(scene, "SuccessPanel", kResultsOrder);
    engine::GameObject& root = canvas.gameObject();
    // The backdrop covers the canvas and is a raycast target, so presses beside the cards end here
    // and do not reach the HUD below.
    AddImage(Fill(scene, "blackPanel", root).gameObject(), "", engine::Color{0.02f, 0.04f, 0.08f, 0.7f})
        .raycastTarget = true;
    auto& ctrl = root.AddComponent<SuccessPanelCtrl>(context);
    ctrl.successSound = s.successSound;
    const float listHeight = ctrl.listChrome + static_cast<float>(s.rankRowCount) * ctrl.rowPitch;
    engine::RectTransform& list = Node(scene, "panelRoot", root, {0.5f, 0.5f}, {0, 0}, {960.0f, listHeight});
    engine::Button* exit = nullptr;
    BuildRankingList(scene, list.gameObject(), ctrl, s, exit);
    // The exit button sits at the list's foot whatever its row count.
    if (auto* rt = exit->gameObject().GetComponent<engine::RectTransform>()) {
        // These values replace the offset given in BuildRankingList. The position is measured from
        // anchors and pivot, so it is set last: the button's lower edge ends up 50 units above the
        // card's bottom edge.
        rt->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        rt->pivot = {0.5f, 0.0f};
        rt->SetAnchoredPosition({0.0f, 50.0f});
    }
    ctrl.panelRoot = &list.gameObject();
    engine::RectTransform& card = Node(scene, "superSettlt", root, {0.5f, 0.5f}, {0, 0}, {880.0f, 1240.0f});
    engine::Button* next = nullptr;
    BuildWinnerCard(scene, card.gameObject(), ctrl, next);
    ctrl.superSettlt = &card.gameObject();
    // The handlers keep the controller weakly, so a late click after its destruction does nothing.
    const engine::WeakRef<SuccessPanelCtrl> self = &ctrl;
    next->onClick.Subscribe(ctrl, [self] {
        if (SuccessPanelCtrl* c = self.Get())
            c->OnClickSuperSettlementNext();
    });
    exit->onClick.Subscribe(ctrl, [self] {
        if (SuccessPanelCtrl* c = self.Get())
            c->ClickExit();
    });
    const engine::WeakRef<InGameUIManager> owner = &hud;
    // The panel reports its exit through this callback, so the HUD decides what follows and the
    // panel needs no knowledge of it.
    ctrl.onExit = [owner] {
        if (InGameUIManager* h = owner.Get())
            h->ClickSuccessPanelExitButton();
    };
    // Both cards and the root are hidden separately, so switching on the root alone shows just the
    // backdrop; a card has to be switched on as well.
    list.gameObject().SetActive(false);
    card.gameObject().SetActive(false);
    root.SetActive(false);
    return ctrl;
}

// Builds the panel shown when the human leaves the match. Its canvas order of 45 is above the
// results' 40, and like the HUD it blends width and height when scaling.
PlayerStatisticPanel& BuildStatistics(engine::Scene& scene, GameContext& context) {
    engine::Canvas& canvas = engine::Canvas::Create(scene, "PlayerStatisticPanel", kStatisticsOrder);
    ReadableInLandscape(canvas);
    engine::GameObject& root = canvas.gameObject();
    AddImage(Fill(scene, "blackPanel", root).gameObject(), "", engine::Color{0.02f, 0.04f, 0.08f, 0.7f})
        .raycastTarget = true;
    auto& panel = root.AddComponent<PlayerStatisticPanel>(context);
    engine::RectTransform& card = Node(scene, "card", root, {0.5f, 0.5f}, {0, 0}, {880.0f, 900.0f});
    engine::GameObject& c = card.gameObject();
    AddImage(c, "UI/panel");
    Label(scene, "title", c, {0.5f, 1.0f}, {0.0f, -50.0f}, {820.0f, 110.0f}, 78.0f).text = Tr("Match Over");
    // Each line is 80 units high and the calls step by 90, from -190 to -550, which leaves 10
    // units between lines. A sixth line would need room above the buttons.
    const auto line = [&](const char* name, float y) {
        return &Label(scene, name, c, {0.0f, 1.0f}, {80.0f, y}, {720.0f, 80.0f}, 48.0f,
                      engine::TextAnchor::MiddleLeft);
    };
    panel.txtScore = line("txtScore", -190.0f);
    panel.txtKills = line("txtKills", -280.0f);
    panel.txtTime = line("txtTime", -370.0f);
    panel.txtMurderer = line("txtMurderer", -460.0f);
    panel.txtCoins = line("txtCoins", -550.0f);
    engine::Button& exit =
        TextButton(scene, "exit", c, {0.0f, -320.0f}, {440.0f, 140.0f}, Tr("Continue"), kGold, kInk);
    const engine::WeakRef<PlayerStatisticPanel> self = &panel;
    exit.onClick.Subscribe(panel, [self] {
        if (PlayerStatisticPanel* p = self.Get())
            p->ClickExit();
    });
    // The label keeps its {0} placeholder at this point; the amount has to be formatted in before
    // the button is shown.
    engine::Button& ad = TextButton(scene, "btnAd", c, {0.0f, -190.0f}, {440.0f, 110.0f}, Tr("Video +{0}"),
                                    engine::Color{0.3f, 0.78f, 0.72f, 1.0f}, kInk);
    panel.btnAd = &ad;
    // TextButton returns only the button, so its label is fetched from the children to let the
    // panel rewrite the text.
    panel.txtAd = ad.gameObject().GetComponentInChildren<engine::Text>();
    ad.onClick.Subscribe(panel, [self] {
        if (PlayerStatisticPanel* p = self.Get())
            p->ClickAd();
    });
    // The offer starts hidden apart from the panel itself, so opening the panel does not bring it
    // up by itself.
    ad.gameObject().SetActive(false);
    root.SetActive(false);
    return panel;
}

// The arena's tint over the floor: plain fills, so its size follows the arena at no cost.
engine::OutlinedRect2D& BuildArenaFloor(engine::Scene& scene, const HudSettings& settings) {
    engine::GameObject& floor = scene.CreateObject("MapSprite");
    auto& tint = floor.AddComponent<engine::OutlinedRect2D>();
    tint.fillColor = settings.arenaTintColor;
    tint.outlineColor = settings.arenaOutlineColor;
    tint.outlineWidth = settings.arenaOutlineWidth;
    tint.outlineInset = settings.arenaOutlineInset;
    // One step above the floor's order, so the tint is drawn over the floor; tying it to the
    // constant keeps that true if the floor's order moves.
    tint.sortingOrder = CharacterTemplates::kFloorOrder + 1;
    return tint;
}

}  // namespace

// The order matters here: component, widgets, panels, then events and services. The match can
// reach the HUD only after the last steps, when the references it works with are filled.
InGameUIManager& InGameUIManager::Build(engine::Scene& scene, GameContext& context) {
    engine::Canvas& canvas = engine::Canvas::Create(scene, "InGameUI", kHudOrder);
    ReadableInLandscape(canvas);
    engine::GameObject& host = canvas.gameObject();
    auto& hud = host.AddComponent<InGameUIManager>(context, HudSettings::Load());
    // The widgets live under a child of the object that carries the component. Hiding the child
    // leaves the component active, so it can still be updated and bring the interface back.
    engine::RectTransform& root = Fill(scene, "hud", host);
    hud.hudRoot = &root.gameObject();
    BuildFlashes(scene, root.gameObject(), hud);
    BuildTopCentre(scene, root.gameObject(), hud);
    BuildScoreBoard(scene, root.gameObject(), hud);
    BuildControls(scene, root.gameObject(), hud);
    hud.successPanel = &BuildResults(scene, context, hud);
    hud.playerStatisticPanel = &BuildStatistics(scene, context);
    hud.MapSpriteRenderer = &BuildArenaFloor(scene, hud.settings());
    root.gameObject().SetActive(false);
    hud.Listen();
    // The HUD registers itself under two interfaces, so the match can use the speed button and
    // skill icons without knowing this class.
    context.services.speedButton.Set(hud, &hud);
    context.services.skillIcons.Set(hud, &hud);
    return hud;
}

// Connects match events to the HUD, and is called once by Build. Each subscription names this
// component as its owner, as the handlers capture a bare this and must not run after it is
// destroyed.
void InGameUIManager::Listen() {
    MatchEvents& events = context_->events;
    events.matchStart.Subscribe(*this, [this](const MatchStartEvent& e) {
        OnMatchStart(e.mode == GameMode::FFA, e.minutes, e.seconds);
    });
    // A roster change blanks the rows and sets their visibility again; the standings return with
    // the next CheckScoreBoard.
    events.rosterChanged.Subscribe(*this, [this] { InitScoreBoard(); });
    events.matchOver.Subscribe(*this, [this](const MatchOverEvent&) {
        // The timers stop before the results open, so the clock and the board refresh do not go on
        // behind the panel.
        StopMatchTimers();
        ShowSuccessPanel();
    });
    events.matchLeft.Subscribe(*this, [this](const MatchLeftEvent& e) { OnMatchLeft(e); });
    events.stateChanged.Subscribe(*this, [this](const StateChangeEvent& e) {
        // Other state changes are ignored; only the return to the menu stops the timers and hides
        // the interface.
        if (e.state != GameState::Menu)
            return;
        StopMatchTimers();
        Show(false);
    });
    events.arenaChanged.Subscribe(*this, [this] { SetMapSize(); });
    events.scoreChanged.Subscribe(*this, [this](const ScoreEvent& e) {
        // The score text belongs to the human, so other characters' points change only the board,
        // at its next refresh.
        if (e.player.playerType == PlayerController::PlayerType::Player)
            CheckScoreText();
    });
    events.damaged.Subscribe(*this, [this](const DamageEvent& e) {
        if (e.victim.playerType == PlayerController::PlayerType::Player)
            damaged = true;
    });
    events.kill.Subscribe(*this, [this](const KillEvent& e) {
        // Kills by other characters give neither flash nor notice.
        if (e.killer.playerType != PlayerController::PlayerType::Player)
            return;
        ShowBloodImage();
        // A kill notice is about the victim's name. The colour belongs to the Tag win notice, so
        // Blue merely fills the parameter.
        ShowCustomNotification(NotificationType::KillNotification, e.victim.name,
                               PlayerController::TagModeColor::Blue);
    });
}
