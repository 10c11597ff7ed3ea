#pragma once
// ScoreBoardRows: which character each scoreboard row shows, from the scores alone. The roster is
// ranked by score (ties keep roster order); the rows above the last show ranks 1, 2, ...; the last
// row keeps the human in view: when the human is not already shown above, it shows the human with
// its real rank, otherwise the character at that row's own rank (or nothing when there is none).
// Also the two team totals with their balance, and the tag colour counts.

#include <string>
#include <vector>

struct BoardRow {
    bool shown = false;
    /// Roster index of the character shown.
    int member = -1;
    int rank = 0;
    bool human = false;
};

struct TeamBalance {
    int own = 0;
    int other = 0;
    /// own / (own + other); one half while both are 0, so an empty match shows an even bar.
    float share = 0.5f;
};

class ScoreBoardRows {
  public:
    /// `rowCount` rows for `scores` (roster order), `humanIndex` the human's roster index (-1: none).
    static std::vector<BoardRow> Rank(const std::vector<int>& scores, int humanIndex, int rowCount);
    /// The same into `rows`, with `order` as the ranking's scratch (both reused).
    static void Rank(const std::vector<int>& scores, int humanIndex, int rowCount,
                     std::vector<BoardRow>& rows, std::vector<int>& order);

    /// Score totals of the human's side and the other, from each member's side (true: the human's).
    static TeamBalance Teams(const std::vector<int>& scores, const std::vector<bool>& ownSide);

    /// Members per colour (4 colours, zero counts included) from each member's colour index.
    static std::vector<int> TagCounts(const std::vector<int>& colors);
    /// The colour that holds all `rosterSize` members, or -1.
    static int TagWinner(const std::vector<int>& counts, int rosterSize);
};
