#pragma once
// AICfg: the bot table ("Cfg/AniAttributes"), one JSON object whose array is indexed by bot
// difficulty (0 = clumsiest). Rows are shared: every bot of a difficulty holds the same row object.

#include "engine/json/JsonFields.h"
#include "match/AniAttributes.h"

#include <memory>
#include <vector>

struct AICfg {
    std::vector<std::shared_ptr<::AniAttributes>> AniAttributes;  // a null entry reads as a missing row

    RB_JSON_FIELDS(AniAttributes)
};
