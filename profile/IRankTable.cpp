/*
 * Serves rank rows through one replaceable table, creating the default only when Current finds the
 * slot empty.
 */
#include "profile/IRankTable.h"

#include "profile/ResourceRankTable.h"

namespace Zanth {
namespace {

std::shared_ptr<IRankTable>& RankTableSlot() {
    static std::shared_ptr<IRankTable> table;
    return table;
}

}  // namespace

IRankTable& IRankTable::Current() {
    auto& table = RankTableSlot();
    if (!table)
        table = std::make_shared<ResourceRankTable>();
    // The slot keeps the table alive, and with it any rows it has cached.
    return *table;
}

void IRankTable::Set(std::shared_ptr<IRankTable> table) {
    RankTableSlot() = std::move(table);
}

}  // namespace Zanth
