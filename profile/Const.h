#pragma once
// Const: the fixed names of stored values. Every feature reads and writes its stored settings under
// these names, so they are part of the save format: renaming one loses the values stored under it.
// Keys in PrefKeys are logical keys for LocalData (stored behind the application prefix); the
// TimeSpanRecordKeys name time-span records, not stored settings.

namespace Const {

struct PrefKeys {
    static constexpr const char* UserData = "User_Data_Location";
    static constexpr const char* CheckINData = "CHECK_IN_DATA";
    static constexpr const char* TimeSpanData = "TIME_SPAN_LOC_DATA";
    static constexpr const char* TotalLoginDay = "TotalLoginDay";
    static constexpr const char* FiveStarRate = "FiveStarRate";
    static constexpr const char* HadStarRate = "HadStarRate";
    static constexpr const char* AdPlatformDefultSet = "AdPlatformDefultSet";
    static constexpr const char* AutoAdLoadingMode = "AutoAdLoadingMode";
    static constexpr const char* USER_ACCOUNT = "UserAccount";
    static constexpr const char* LocPlayerSkin = "LOC_PLAYER_SKIN_RECORD";

    struct TimeSpanRecordKeys {
        static constexpr const char* OwnAdPolyCfgFrequencyTime = "OwnAdPoly_Frequency";
        static constexpr const char* RankListFrequencyTime = "RankList_Frequency";
    };

    struct GameSettingKeys {
        static constexpr const char* MusicVolume = "musicVolume";
        static constexpr const char* SoundVolume = "soundVolume";
    };

    struct ColorBumpPopKeys {
        static constexpr const char* LastListInstanceIds = "LastListInstanceIds";
        static constexpr const char* CurLevel = "CurLevel";
    };
};

}  // namespace Const
