/*
 * Fills and switches the leaderboard and achievement views, which share one card, and answers the
 * settings panel's links. Opening either view goes through Show, then starts a fetch whose answer
 * is drawn by ShowBoard or ShowUnlocked. Both kinds of fetch take their number from the shared
 * request_ counter, and an answer is used only while its number is still the newest. Switching
 * view, changing tab or closing therefore makes pending answers stale. Show turns the own ad off
 * and Close turns it back on, so the two must stay paired.
 */
#include "menu/GameServicesPanel.h"

#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/locale/Format.h"
#include "engine/locale/Localization.h"
#include "engine/render/SpriteAssets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenStack.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"
#include "menu/MenuWidgets.h"
#include "net/FireAnalytices.h"
#include "net/ShareLink.h"
#include "net/VibrationController.h"
#include "profile/UserData.h"
#include "shell/Singleton.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr float kPopSeconds = 0.12f;
constexpr engine::Color kRowColor{0.12f, 0.18f, 0.3f, 1.0f};
constexpr engine::Color kTabOff{0.32f, 0.38f, 0.48f, 1.0f};
constexpr engine::Color kLocked{0.45f, 0.48f, 0.55f, 1.0f};

std::string Tr(const char* key) {
    return engine::Localization::Translate(key, key);
}

}  // namespace

// A live GameManager supplies its own ids; without one, such as when no match object exists, the
// constants stand in.
std::string GameServicesPanel::BoardId(Tab tab) {
    if (GameManager* gm = GameManager::instance())
        return tab == Tab::Ffa ? gm->ffaModeLeaderboardID : gm->teamModeLeaderboardID;
    return tab == Tab::Ffa ? GameServicesIds::leaderboard_ffa_game_mode_high_score
                           : GameServicesIds::leaderboard_team_game_mode_high_score;
}

// Counts UTF-8 characters, not bytes, so the cut at 24 never splits a well-formed character. The
// lead byte gives the length: 0xC3 shifted right by 5 is 6, so it starts a two-byte character. A
// byte that fits no pattern is copied as one character.
std::string GameServicesPanel::PlainName(const std::string& name) {
    std::string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size() && characters < 24; ++characters) {
        const auto lead = static_cast<unsigned char>(name[i]);
        const std::size_t n = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 1;
        if (lead < 0x20 || lead == 0x7F)
            out += ' ';
        else
            out.append(name, i, std::min(n, name.size() - i));
        i += n;
    }
    return out;
}

std::string GameServicesPanel::DateOf(std::int64_t unixMs) {
    using namespace std::chrono;
    // floor rounds towards the past, so times before 1970 also land on the right day: -1 ms gives
    // 1969-12-31, where plain truncation would give 1970-01-01.
    const sys_days day = floor<days>(sys_time<milliseconds>(milliseconds(unixMs)));
    const year_month_day ymd(day);
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                       static_cast<unsigned>(ymd.day()));
}

void GameServicesPanel::Tip(const std::string& text) {
    context_->services.tips->ShowTips(text);
}

void GameServicesPanel::ShareLink() {
    // A copy that did not happen must not be announced as one.
    Tip(Tr(ScreenshotSharer::OneStepSharingLink() ? kCopiedTip : kCopyFailedTip));
}

bool GameServicesPanel::VibrationOn() {
    return VibrationController::vibrate();
}

void GameServicesPanel::SetVibration(bool on) {
    VibrationController::SetVibrate(on);
}

// Runs open at once when signed in, otherwise after a successful sign-in. It takes a plain
// function pointer, so the lambdas passed in cannot capture anything that might be gone by the
// time the answer comes. If the panel is destroyed meanwhile, neither open nor the tip runs.
void GameServicesPanel::SignInThen(void (*open)()) {
    if (GooglePlayManager::Authenticated()) {
        open();
        return;
    }
    const engine::WeakRef<GameServicesPanel> self = this;
    GooglePlayManager::Authenticating([self, open](bool ok, const std::string&) {
        GameServicesPanel* panel = self.Get();
        if (!panel)
            return;
        if (ok)
            open();
        else
            panel->Tip(Tr(kLoginFailedTip));
    });
}

void GameServicesPanel::ShowLeaderboard() {
    SignInThen([] { GooglePlayManager::ShowLeaderboard(); });
}

void GameServicesPanel::ShowAchievements() {
    SignInThen([] { GooglePlayManager::ShowAchievementsUI(); });
}

void GameServicesPanel::Show(bool leaderboards) {
    if (engine::GameObject* v = leaderboardView.Get())
        v->SetActive(leaderboards);
    if (engine::GameObject* v = achievementsView.Get())
        v->SetActive(!leaderboards);
    // Read before activation, so the pop plays only when the panel was hidden; switching views on
    // an open panel does not restart it.
    const bool wasShown = gameObject().activeSelf();
    gameObject().SetActive(true);
    if (context_->screens)
        context_->screens->Push(*this, *this);
    context_->services.ownAd->SetOwnADState(false);
    engine::GameObject* c = card.Get();
    if (c && !wasShown) {
        c->transform().SetLocalScale(glm::vec3(0.5f));
        scene()
            .tweens()
            .Scale(*c, glm::vec3(1.0f), kPopSeconds)
            .SetEase(engine::Ease::InBounce)
            .SetIgnoreTimeScale();
    }
}

// Opens on the tab used last and fetches its board again.
void GameServicesPanel::OpenLeaderboards() {
    Show(true);
    SelectTab(tab_);
}

void GameServicesPanel::OpenAchievements() {
    Show(false);
    // What is known shows at once; the service's newer answer replaces it.
    ShowUnlocked(GooglePlayManager::UnlockedAchievements());
    // Taking a new number also cancels a board still on its way, which could otherwise raise the
    // offline tip over the achievements view.
    const std::uint64_t asked = ++request_;
    const engine::WeakRef<GameServicesPanel> self = this;
    GooglePlayManager::FetchAchievements(
        [self, asked](const std::optional<std::vector<GooglePlayManager::Unlocked>>& list) {
            GameServicesPanel* panel = self.Get();
            // A failed fetch gives no list, and the achievements already on screen are kept.
            if (panel && panel->request_ == asked && list)
                panel->ShowUnlocked(*list);
        });
}

void GameServicesPanel::SelectTab(Tab tab) {
    tab_ = tab;
    if (engine::Button* b = btnFfa.Get())
        if (auto* image = b->gameObject().GetComponent<engine::Image>())
            image->color = tab == Tab::Ffa ? MenuWidgets::kGold : kTabOff;
    if (engine::Button* b = btnTeams.Get())
        if (auto* image = b->gameObject().GetComponent<engine::Image>())
            image->color = tab == Tab::Teams ? MenuWidgets::kGold : kTabOff;
    // The old tab's rows are hidden before the fetch, so its scores are not shown under the new
    // tab while the answer is pending.
    for (Row& row : rows) {
        if (engine::Image* back = row.back.Get())
            back->gameObject().SetActive(false);
    }
    if (engine::Text* s = status.Get()) {
        s->text = Tr("Loading...");
        s->gameObject().SetActive(true);
    }
    // The number is taken before the call, so the answer matches even if the callback runs before
    // FetchLeaderboard returns.
    const std::uint64_t asked = ++request_;
    const engine::WeakRef<GameServicesPanel> self = this;
    GooglePlayManager::FetchLeaderboard(BoardId(tab), kMaxRows,
                                        [self, asked](const std::optional<GooglePlayManager::Board>& board) {
                                            GameServicesPanel* panel = self.Get();
                                            if (panel && panel->request_ == asked)
                                                panel->ShowBoard(board);
                                        });
}

void GameServicesPanel::ShowRow(Row& row, const GooglePlayManager::BoardRow& data, bool self) {
    engine::Image* back = row.back.Get();
    if (!back)
        return;
    back->gameObject().SetActive(true);
    back->color = self ? MenuWidgets::kGold : kRowColor;
    const engine::Color ink = self ? MenuWidgets::kInk : MenuWidgets::kWhite;
    if (engine::Text* t = row.rank.Get()) {
        t->text = std::to_string(data.rank);
        t->color = ink;
    }
    if (engine::Text* t = row.name.Get()) {
        t->text = PlainName(data.name);
        t->color = ink;
    }
    if (engine::Text* t = row.score.Get()) {
        t->text = std::to_string(data.score);
        t->color = self ? MenuWidgets::kInk : MenuWidgets::kGold;
    }
}

// Draws at most kMaxRows entries and uses the extra last row only when the player is not among
// them. A player ranked 37 beside ten entries goes into rows[10]; one ranked 3 is coloured gold in
// place and the extra row stays hidden.
void GameServicesPanel::ShowBoard(const std::optional<GooglePlayManager::Board>& board) {
    for (Row& row : rows) {
        if (engine::Image* back = row.back.Get())
            back->gameObject().SetActive(false);
    }
    engine::Text* s = status.Get();
    if (!board) {
        if (s) {
            s->text = Tr(kOfflineTip);
            s->gameObject().SetActive(true);
        }
        Tip(Tr(kOfflineTip));
        return;
    }
    // Rows are matched by player id, not by name, so two players with the same name are told
    // apart.
    const std::string self = Zanth::UserData::Instance().SelfData().UserId;
    bool selfShown = false;
    const std::size_t count = std::min<std::size_t>(board->entries.size(), kMaxRows);
    for (std::size_t i = 0; i < count; ++i) {
        const bool mine = board->entries[i].playerId == self;
        selfShown = selfShown || mine;
        ShowRow(rows[i], board->entries[i], mine);
    }
    if (board->player && !selfShown)
        ShowRow(rows[kMaxRows], *board->player, true);
    if (s) {
        s->text = Tr("No scores yet");
        // The empty text needs both no entries and no player row; in the other cases this hides
        // the loading text.
        s->gameObject().SetActive(count == 0 && !board->player);
    }
}

// Walks the panel's own rows and looks each one up in the list, so ids without a row are ignored
// and rows missing from the list turn back to locked. It can be called again with a newer list.
void GameServicesPanel::ShowUnlocked(const std::vector<GooglePlayManager::Unlocked>& unlocked) {
    for (AchievementRow& row : achievements) {
        const auto it =
            std::find_if(unlocked.begin(), unlocked.end(),
                         [&](const GooglePlayManager::Unlocked& u) { return u.achievementId == row.id; });
        const bool done = it != unlocked.end();
        if (engine::Image* icon = row.icon.Get()) {
            icon->sprite = engine::SpriteAssets::Get(done ? "UI/trophy" : "UI/Platform/lock");
            icon->color = done ? MenuWidgets::kWhite : kLocked;
        }
        if (engine::Text* t = row.state.Get()) {
            // An unlock this run has no date from the service yet.
            if (!done)
                t->text = Tr("Locked");
            else if (it->unlockedAtMs > 0)
                t->text = engine::Format(Tr("Unlocked {0}"), DateOf(it->unlockedAtMs));
            else
                t->text = Tr("Unlocked");
            t->color = done ? MenuWidgets::kGold : kLocked;
        }
    }
}

// The early return makes a second call harmless: the ad is switched back on only by a call that
// really closes the panel.
void GameServicesPanel::Close() {
    if (!gameObject().activeSelf())
        return;
    gameObject().SetActive(false);
    // Makes answers still on their way stale, so a late failure does not show a tip after the
    // panel is closed.
    ++request_;
    if (context_->screens)
        context_->screens->Remove(*this);
    context_->services.ownAd->SetOwnADState(true);
}

// A view keeps its own active flag while the root is hidden, so both have to be checked.
bool GameServicesPanel::IsShowingLeaderboards() const {
    const engine::GameObject* v = leaderboardView.Get();
    return gameObject().activeSelf() && v && v->activeSelf();
}

bool GameServicesPanel::IsShowingAchievements() const {
    const engine::GameObject* v = achievementsView.Get();
    return gameObject().activeSelf() && v && v->activeSelf();
}

bool GameServicesPanel::OnAction(engine::GameAction action) {
    if (action == engine::GameAction::Pause) {
        Close();
        return true;
    }
    return false;
}

bool GameServicesPanel::OnPointer(const engine::PointerEvent& /*event*/) {
    // Presses beside the card do not reach the menu below.
    return true;
}
