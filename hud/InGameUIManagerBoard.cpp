// InGameUIManager: the scoreboard: ranks in FFA, sides and their balance in Teams, colour counts in
// Tag (whose full count starts the win notice).

#include "engine/core/GameObject.h"
#include "engine/locale/Format.h"
#include "engine/render/SpriteAssets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hud/HudWidgets.h"
#include "hud/InGameUIManager.h"
#include "hud/ScoreBoardRows.h"
#include "match/GameManager.h"

#include <algorithm>
#include <string>
#include <string_view>

// Fills the score rows in two steps. InitScoreBoard, run on a roster change, decides which rows,
// flags and team bar the mode shows and blanks the texts; CheckScoreBoard then writes the current
// standings, by rank in FFA and Teams and by colour in Tag. Both address the widget vectors by a
// shared row index and take the match from GameManager, returning early without one. Row
// visibility in Tag comes from the first step alone, so it has to run before a refresh can be seen
// properly. Once a colour has won, the refresh cancels itself and raises the win notice.
std::string InGameUIManager::TagColorName(PlayerController::TagModeColor color) {
    static const char* const keys[] = {"BLUE", "RED", "GREEN", "PURPLE"};
    // A value outside the four keys is pulled to the nearest end: 7 gives PURPLE and -1 gives
    // BLUE, so the array is never indexed out of range.
    const int index = std::clamp(static_cast<int>(color), 0, 3);
    return HudWidgets::Tr(keys[index]);
}

// An index past the built rows, or a row whose widget is gone, is ignored. Switching the
// background's object takes the flag and labels along, as they are its children.
void InGameUIManager::ShowRow(std::size_t row, bool shown) {
    if (row < scoreBarBackgrounds.size()) {
        if (engine::Image* bg = scoreBarBackgrounds[row].Get())
            bg->gameObject().SetActive(shown);
    }
}

void InGameUIManager::InitScoreBoard() {
    GameManager* gm = GameManager::instance();
    if (!gm)
        return;
    const GameManager::GameMode mode = gm->currentGameMode;
    if (engine::GameObject* bar = teamBar.Get())
        bar->SetActive(mode == GameManager::GameMode::Teams);
    const std::size_t rows = scoreBarBackgrounds.size();
    // Tag uses one row per colour in play: with 3 colours, rows 0 to 2 show and the rest hide. The
    // clamp must come before the cast, since a negative count would turn into a huge size_t and
    // show every row.
    const std::size_t tagRows = static_cast<std::size_t>(std::clamp(gm->tagModeColorCount, 0, 4));
    // Only the backgrounds are counted; the other four vectors share the index because
    // BuildScoreBoard adds one entry to each of them per row.
    for (std::size_t i = 0; i < rows; ++i) {
        ShowRow(i, mode != GameManager::GameMode::Tag || i < tagRows);
        if (engine::Image* bg = scoreBarBackgrounds[i].Get())
            bg->color = settings_.scoreBoardDefaultColor;
        if (engine::Image* flag = countryIcos[i].Get())
            flag->gameObject().SetActive(mode != GameManager::GameMode::Tag);
        if (engine::Text* t = scoreBarTexts[i].Get())
            t->text.clear();
        if (engine::Text* t = barNameTexts[i].Get())
            t->text.clear();
        if (engine::Text* t = scoreBarScoreText[i].Get())
            t->text.clear();
    }
}

void InGameUIManager::CheckScoreBoard() {
    GameManager* gm = GameManager::instance();
    if (!gm)
        return;
    switch (gm->currentGameMode) {
        case GameManager::GameMode::FFA:
            FillFfaRows(*gm, false);
            break;
        case GameManager::GameMode::Teams:
            FillFfaRows(*gm, true);
            break;
        case GameManager::GameMode::Tag:
            FillTagRows(*gm);
            break;
        case GameManager::GameMode::Last:
            break;
    }
}

engine::Color InGameUIManager::TeamColor(const PlayerController& p) const {
    return p.currentTeamModeColor == PlayerController::TeamModeColor::Red ? settings_.scoreBoardRedColor
                                                                          : settings_.scoreBoardBlueColor;
}

engine::Color InGameUIManager::TagBoardColor(PlayerController::TagModeColor color) const {
    switch (color) {
        case PlayerController::TagModeColor::Red:
            return settings_.scoreBoardRedColor;
        case PlayerController::TagModeColor::Green:
            return settings_.scoreBoardGreenColor;
        case PlayerController::TagModeColor::Purple:
            return settings_.scoreBoardPurpleColor;
        case PlayerController::TagModeColor::Blue:
            break;
    }
    return settings_.scoreBoardBlueColor;
}

void InGameUIManager::FillFfaRows(GameManager& gm, bool teams) {
    // Refreshed all match long: the lists are kept, a row's texts reuse their storage and its flag is
    // looked up only when the character shown there changes country.
    BoardScratch& b = board_;
    gm.RosterInto(b.roster);
    const std::vector<PlayerController*>& roster = b.roster;
    const PlayerController* human = gm.Human();
    b.scores.clear();
    b.ownSide.clear();
    // Stays -1 when the human is missing or not in the roster, so that Rank gets no human index.
    int humanIndex = -1;
    for (std::size_t i = 0; i < roster.size(); ++i) {
        b.scores.push_back(roster[i]->currentScore());
        if (roster[i] == human)
            humanIndex = static_cast<int>(i);
        b.ownSide.push_back(human && roster[i]->currentTeamModeColor == human->currentTeamModeColor);
    }
    const std::vector<int>& scores = b.scores;
    const std::vector<bool>& ownSide = b.ownSide;
    ScoreBoardRows::Rank(scores, humanIndex, static_cast<int>(scoreBarBackgrounds.size()), b.rows, b.order);
    const std::vector<BoardRow>& rows = b.rows;
    // Resizing keeps the entries of rows that remain, so the flag cache carries over from one
    // refresh to the next.
    b.flags.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const BoardRow& row = rows[i];
        ShowRow(i, row.shown);
        if (!row.shown)
            continue;
        const PlayerController& p = *roster[static_cast<std::size_t>(row.member)];
        engine::Text* rank = scoreBarTexts[i].Get();
        engine::Text* name = barNameTexts[i].Get();
        engine::Text* score = scoreBarScoreText[i].Get();
        if (rank) {
            // Teams puts the whole line into the rank label, which is wide enough to cover the
            // name and score columns: rank 2 and the name Ann give 2: Ann with the default format.
            // The other two labels are blanked so that they do not overlap it.
            rank->text = teams ? engine::Format(rowFormat_, row.rank, p.name, "") : std::to_string(row.rank);
            rank->color = row.human ? settings_.humanRankColor : settings_.botRankColor;
        }
        if (name)
            name->text = teams ? "" : p.name;
        if (score)
            score->text = teams ? "" : std::to_string(p.currentScore());
        if (engine::Image* flag = countryIcos[i].Get()) {
            const std::string_view wanted =
                p.countrySP.empty() ? std::string_view("UI/flag_default") : std::string_view(p.countrySP);
            // A row without a sprite is looked up even if the cached name matches. The cache keeps
            // its own copy of the name, since wanted only views the player's string.
            if (!flag->sprite || b.flags[i] != wanted) {
                flag->sprite = engine::SpriteAssets::Get(wanted);
                b.flags[i] = wanted;
            }
        }
        if (engine::Image* bg = scoreBarBackgrounds[i].Get())
            bg->color = teams ? TeamColor(p) : settings_.scoreBoardDefaultColor;
    }
    // The balance bar needs an own side, so without a human it keeps its last values.
    if (!teams || !human)
        return;
    const TeamBalance balance = ScoreBoardRows::Teams(scores, ownSide);
    const bool humanRed = human->currentTeamModeColor == PlayerController::TeamModeColor::Red;
    // t1 is the slider's fill and t2 the bar behind it, so t1 takes the human's colour to match a
    // share counted for the human's side.
    if (engine::Image* own = t1.Get())
        own->color = humanRed ? settings_.scoreBoardRedColor : settings_.scoreBoardBlueColor;
    if (engine::Image* other = t2.Get())
        other->color = humanRed ? settings_.scoreBoardBlueColor : settings_.scoreBoardRedColor;
    if (engine::Slider* bar = TeamScoreBar.Get())
        bar->SetValue(balance.share);
    if (engine::Text* t = txtT1Score.Get())
        t->text = std::to_string(balance.own);
    if (engine::Text* t = txtT2Score.Get())
        t->text = std::to_string(balance.other);
}

// Row k stands for the colour with value k, so rows keep their places as counts change. Visibility
// is not touched here.
void InGameUIManager::FillTagRows(GameManager& gm) {
    const std::vector<PlayerController*> roster = gm.Roster();
    std::vector<int> colors;
    colors.reserve(roster.size());
    for (const PlayerController* p : roster)
        colors.push_back(static_cast<int>(p->currentTagModeColor));
    const std::vector<int> counts = ScoreBoardRows::TagCounts(colors);
    for (std::size_t k = 0; k < counts.size() && k < scoreBarBackgrounds.size(); ++k) {
        const auto color = static_cast<PlayerController::TagModeColor>(k);
        if (engine::Image* bg = scoreBarBackgrounds[k].Get())
            bg->color = TagBoardColor(color);
        if (engine::Text* t = scoreBarTexts[k].Get()) {
            t->text = engine::Format(tagRowFormat_, TagColorName(color), counts[k]);
            t->color = settings_.botRankColor;
        }
    }
    const int winner = ScoreBoardRows::TagWinner(counts, static_cast<int>(gm.playerList.size()));
    if (winner < 0)
        return;
    // The refresh stops before the notice goes up; otherwise the next one would find the same
    // winner and announce it again.
    CancelInvoke(kCheckScoreBoard);
    ShowCustomNotification(NotificationType::TagModeEndNotification, "",
                           static_cast<PlayerController::TagModeColor>(winner));
}
