#pragma once
// ProjectSetting: the game's sound set, editor data in assets/Scene/ProjectSetting.json. Every entry
// names a clip of the audio system (an empty name plays nothing).

#include "engine/json/JsonFields.h"

#include <string>
#include <vector>

struct ProjectSetting {
    std::vector<std::string> bgMusics{"MenuMusic"};
    std::vector<std::string> bgMusicsInGame{"MatchMusicA", "MatchMusicB"};
    std::string Button = "Button";
    std::string ButtonClose = "ButtonClose";
    std::string OutOfCount = "OutOfCount";
    std::string Error = "Error";
    std::string efxSign = "Sign";
    std::string efxTaskReward = "TaskReward";
    std::string efxSpecialReward = "SpecialReward";
    std::vector<std::string> KillSound{"Kill1", "Kill2", "Kill3", "Kill4", "Kill5"};
    std::string beKill = "BeKill";
    std::string firstBlood = "FirstBlood";
    std::string haveNoTime = "HaveNoTime";
    std::string success = "Success";
    std::string upgrande = "Upgrade";
    std::string gotItem = "GotItem";

    /// The scene data "ProjectSetting", or these values when it is missing or does not fit (logged).
    static ProjectSetting Load();

    RB_JSON_FIELDS(bgMusics, bgMusicsInGame, Button, ButtonClose, OutOfCount, Error, efxSign, efxTaskReward,
                   efxSpecialReward, KillSound, beKill, firstBlood, haveNoTime, success, upgrande, gotItem)
};
