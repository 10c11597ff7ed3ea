/*
 * Hands out the match's own flag by reference, so a write lands there.
 */
#include "ads/AdjustPara.h"

#include "match/GameManager.h"

namespace Zanth {

bool& AdjustPara::isFuncSort() {
    return GameManager::isFuncSort();
}

}  // namespace Zanth
