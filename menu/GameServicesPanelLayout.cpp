// GameServicesPanel::Build: the two screens' widgets, authored for the 1080 x 1920 reference like the
// menu: one card with a title; the leaderboards view has the two tabs, ten rows and the player's row
// under them; the achievements view has four rows; Close sits at the bottom of the card.

#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteAssets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/GameServicesPanel.h"
#include "menu/MenuWidgets.h"
#include "net/PlatformServices.h"

namespace {

using namespace MenuWidgets;

// Above the menu's panels and the settings panel, below the dialogs and tips.
constexpr int kGameServicesOrder = 13;
// Rows are 96 high and placed 104 apart, which leaves a gap of 8 between neighbours.
constexpr glm::vec2 kRowSize{860.0f, 96.0f};
constexpr float kRowStep = 104.0f;

struct AchievementText {
    const char* id;
    const char* title;
    const char* description;
};

// The order here is the order on screen. The ids are what ShowUnlocked compares with the service's
// answers, so an id that differs from the service's leaves its row locked.
constexpr AchievementText kAchievements[] = {
    {GameServicesIds::achievement_collector, "Collector", "Own more than 5 skins or weapons"},
    {GameServicesIds::achievement_first_change, "First change", "Put a new skin or weapon in use"},
    {GameServicesIds::achievement_check_in_2, "Check-in: day 2", "Check in on the second day"},
    {GameServicesIds::achievement_check_in_5, "Check-in: day 5", "Check in on the fifth day"},
};

// Builds one empty, hidden row; ShowRow fills and activates it. Across the 860 width the columns
// run from -410 to -290 for the rank, -270 to 190 for the name and 190 to 410 for the score, so
// widening one means moving its neighbours.
GameServicesPanel::Row BuildRow(engine::Scene& scene, engine::GameObject& parent, float y) {
    engine::Image& back = Panel(scene, parent, "row", kRowSize, {0.0f, y});
    back.raycastTarget = false;
    GameServicesPanel::Row row;
    row.back = &back;
    engine::GameObject& r = back.gameObject();
    row.rank = &Label(scene, r, "", 46.0f, {120.0f, 90.0f}, {-350.0f, 0.0f}, false);
    row.name =
        &Label(scene, r, "", 44.0f, {460.0f, 90.0f}, {-40.0f, 0.0f}, false, engine::TextAnchor::MiddleLeft);
    row.score = &Label(scene, r, "", 44.0f, {220.0f, 90.0f}, {300.0f, 0.0f}, false,
                       engine::TextAnchor::MiddleRight, kGold);
    r.SetActive(false);
    return row;
}

void BuildLeaderboards(engine::Scene& scene, engine::GameObject& card, GameServicesPanel& panel) {
    engine::RectTransform& view = Node(scene, card, "leaderboards", {960.0f, 1500.0f}, {0.0f, 0.0f});
    engine::GameObject& v = view.gameObject();
    Label(scene, v, "Leaderboards", 80.0f, {900.0f, 110.0f}, {0.0f, 640.0f}, true,
          engine::TextAnchor::MiddleCenter, kGold);
    // The tab handlers hold the panel weakly, so a click after its destruction is ignored.
    const engine::WeakRef<GameServicesPanel> self = &panel;
    panel.btnFfa = &TextButton(scene, v, "tabFfa", "FFA", {380.0f, 110.0f}, {-200.0f, 510.0f}, kGold, [self] {
        if (GameServicesPanel* p = self.Get())
            p->SelectTab(GameServicesPanel::Tab::Ffa);
    });
    panel.btnTeams =
        &TextButton(scene, v, "tabTeams", "Teams", {380.0f, 110.0f}, {200.0f, 510.0f}, kSlate, [self] {
            if (GameServicesPanel* p = self.Get())
                p->SelectTab(GameServicesPanel::Tab::Teams);
        });
    // The top rows go down from 380 in steps of 104, so the tenth sits at 380 - 9 * 104 = -556.
    // Changing kMaxRows or the step moves the lower end towards the Close button.
    const float top = 380.0f;
    for (int i = 0; i < GameServicesPanel::kMaxRows; ++i)
        panel.rows[static_cast<std::size_t>(i)] = BuildRow(scene, v, top - kRowStep * static_cast<float>(i));
    // The player's own row, a little apart from the top rows.
    panel.rows[GameServicesPanel::kMaxRows] =
        BuildRow(scene, v, top - kRowStep * static_cast<float>(GameServicesPanel::kMaxRows) - 24.0f);
    // The status text lies over the area of the rows. SelectTab hides the rows before showing it,
    // and ShowBoard hides it again once there is a row to show.
    panel.status = &Label(scene, v, "", 46.0f, {860.0f, 100.0f}, {0.0f, 100.0f}, false,
                          engine::TextAnchor::MiddleCenter, kSlate);
    panel.leaderboardView = &v;
}

void BuildAchievements(engine::Scene& scene, engine::GameObject& card, GameServicesPanel& panel) {
    engine::RectTransform& view = Node(scene, card, "achievements", {960.0f, 1500.0f}, {0.0f, 0.0f});
    engine::GameObject& v = view.gameObject();
    Label(scene, v, "Achievements", 80.0f, {900.0f, 110.0f}, {0.0f, 640.0f}, true,
          engine::TextAnchor::MiddleCenter, kGold);
    // Cards 230 high and 260 apart leave gaps of 30. Four of them sit at 400, 140, -120 and -380,
    // so the last ends at -495, above the Close button, whose top edge is at -600; a fifth card
    // would run into it.
    float y = 400.0f;
    for (const AchievementText& a : kAchievements) {
        engine::Image& back =
            Panel(scene, v, a.id, {860.0f, 230.0f}, {0.0f, y}, engine::Color{0.12f, 0.18f, 0.3f, 1.0f});
        back.raycastTarget = false;
        engine::GameObject& r = back.gameObject();
        engine::RectTransform& iconRt = Node(scene, r, "icon", {150.0f, 150.0f}, {-330.0f, 0.0f});
        auto& icon = iconRt.gameObject().AddComponent<engine::Image>();
        // Only a starting picture: ShowUnlocked picks the lock or the trophy and its tint each
        // time the view opens.
        icon.sprite = engine::SpriteAssets::Get("UI/Platform/lock");
        icon.preserveAspect = true;
        icon.raycastTarget = false;
        Label(scene, r, a.title, 52.0f, {600.0f, 70.0f}, {90.0f, 60.0f}, true,
              engine::TextAnchor::MiddleLeft);
        engine::Text& description = Label(scene, r, a.description, 31.0f, {600.0f, 70.0f}, {90.0f, -2.0f},
                                          true, engine::TextAnchor::MiddleLeft, kSlate);
        description.wrap = true;
        engine::Text& state = Label(scene, r, "", 36.0f, {600.0f, 56.0f}, {90.0f, -80.0f}, false,
                                    engine::TextAnchor::MiddleLeft, kGold);
        // The row keeps its own copy of the id and weak references to the two widgets that change.
        // The title and description are fixed once built, so no reference to them is kept.
        panel.achievements.push_back({a.id, &icon, &state});
        y -= 260.0f;
    }
    panel.achievementsView = &v;
}

}  // namespace

// Builds the whole tree once and leaves it hidden. The platform services come first, then the root
// and its component, because the view builders store their widget references in the panel.
// Registration comes last, so nobody is handed a half-built panel.
GameServicesPanel& GameServicesPanel::Build(engine::Scene& scene, GameContext& context) {
    PlatformServices::Build(scene, context);
    engine::Canvas& canvas = engine::Canvas::Create(scene, "GameServices", kGameServicesOrder);
    engine::RectTransform& root =
        engine::RectTransform::Create(scene, "gameServicesPanel", &canvas.gameObject());
    root.Stretch();
    // The references are set while hidden; the panel shows on demand.
    root.gameObject().SetActive(false);
    // The dimming image is on the stretched root, so it covers the whole canvas behind the card.
    auto& dim = root.gameObject().AddComponent<engine::Image>();
    dim.color = engine::Color{0.0f, 0.02f, 0.05f, 0.72f};
    auto& panel = root.gameObject().AddComponent<GameServicesPanel>(context);

    engine::Image& cardImage = Panel(scene, root.gameObject(), "card", {960.0f, 1500.0f}, {0.0f, 0.0f});
    panel.card = &cardImage.gameObject();
    // Both views take up the same 960 by 1500 area of the card. They are not hidden one by one
    // here; the root hides both until Show activates exactly one.
    BuildLeaderboards(scene, cardImage.gameObject(), panel);
    BuildAchievements(scene, cardImage.gameObject(), panel);
    const engine::WeakRef<GameServicesPanel> self = &panel;
    TextButton(
        scene, cardImage.gameObject(), "close", "Close", {360.0f, 120.0f}, {0.0f, -660.0f}, kSlate,
        [self] {
            if (GameServicesPanel* p = self.Get())
                p->Close();
        },
        true);

    context.services.settingsLinks.Set(panel, &panel);
    // Hands the two openers to GooglePlayManager. They hold the panel weakly, so calling them
    // after it is destroyed does nothing.
    GooglePlayManager::SetScreens(
        [self] {
            if (GameServicesPanel* p = self.Get())
                p->OpenLeaderboards();
        },
        [self] {
            if (GameServicesPanel* p = self.Get())
                p->OpenAchievements();
        });
    return panel;
}
