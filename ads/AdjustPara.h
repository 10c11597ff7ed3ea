#pragma once
// AdjustPara: the class-wide switch for the bots' difficulty rule (the match keeps the value, so the
// rule reads it without knowing this folder); the other fields are editor values nothing reads yet.

#include <string>

namespace Zanth {

class AdjustPara {
  public:
    static bool& isFuncSort();
    static void SetFunSortState(bool isFuncUse) { isFuncSort() = isFuncUse; }

    int AiLevel = 0;
    float perAddMoveSpeed = 0.0f;
    float perAddPlayerSize = 0.0f;
    float preAddAttackDistance = 0.0f;
    float preFireFlyTime = 0.0f;
    int countAddFireWP = 0;
    int countAddHealth = 0;
    std::string txtShowValue;
};

}  // namespace Zanth
