/*
 * Turns plain score, side and colour lists into what a scoreboard displays, keeping no state
 * between calls. Rows refer to characters by roster index, so callers must pass their lists in the
 * same roster order.
 */
#include "hud/ScoreBoardRows.h"

#include "match/MatchRules.h"

#include <algorithm>

std::vector<BoardRow> ScoreBoardRows::Rank(const std::vector<int>& scores, int humanIndex, int rowCount) {
    std::vector<BoardRow> rows;
    std::vector<int> order;
    Rank(scores, humanIndex, rowCount, rows, order);
    return rows;
}

void ScoreBoardRows::Rank(const std::vector<int>& scores, int humanIndex, int rowCount,
                          std::vector<BoardRow>& rows, std::vector<int>& order) {
    // Refills the reused vector with blank rows, so places without a character stay unshown and
    // nothing is left from the last call. A negative count becomes 0.
    rows.assign(static_cast<std::size_t>(std::max(rowCount, 0)), BoardRow{});
    if (rows.empty())
        return;
    MatchRules::RankByScore(scores, order);
    const auto at = [&](int place) {
        const int member = order[static_cast<std::size_t>(place)];
        return BoardRow{true, member, place + 1, member == humanIndex};
    };
    const int last = rowCount - 1;
    bool humanShown = false;
    for (int i = 0; i < last; ++i) {
        if (i >= static_cast<int>(order.size()))
            break;
        rows[static_cast<std::size_t>(i)] = at(i);
        humanShown = humanShown || rows[static_cast<std::size_t>(i)].human;
    }
    // With scores 50, 10, 30, 20, human index 1 and three rows, the order is 0, 2, 3, 1. The first
    // two rows show members 0 and 2, and the last shows member 1 with rank 4 instead of member 3
    // with rank 3.
    const auto humanPlace = std::find(order.begin(), order.end(), humanIndex);
    if (!humanShown && humanPlace != order.end()) {
        rows.back() = at(static_cast<int>(humanPlace - order.begin()));
    } else if (last < static_cast<int>(order.size())) {
        rows.back() = at(last);
    }
}

TeamBalance ScoreBoardRows::Teams(const std::vector<int>& scores, const std::vector<bool>& ownSide) {
    TeamBalance out;
    // Lists of different length are read only as far as the shorter one.
    for (std::size_t i = 0; i < scores.size() && i < ownSide.size(); ++i)
        (ownSide[i] ? out.own : out.other) += scores[i];
    const int total = out.own + out.other;
    out.share = total > 0 ? static_cast<float>(out.own) / static_cast<float>(total) : 0.5f;
    return out;
}

std::vector<int> ScoreBoardRows::TagCounts(const std::vector<int>& colors) {
    std::vector<int> counts(4, 0);
    for (int c : colors) {
        if (c >= 0 && c < 4)
            ++counts[static_cast<std::size_t>(c)];
    }
    return counts;
}

int ScoreBoardRows::TagWinner(const std::vector<int>& counts, int rosterSize) {
    for (std::size_t c = 0; c < counts.size(); ++c) {
        // Without the size check an empty roster would match a count of 0 and make colour 0 the
        // winner.
        if (rosterSize > 0 && counts[c] == rosterSize)
            return static_cast<int>(c);
    }
    return -1;
}
