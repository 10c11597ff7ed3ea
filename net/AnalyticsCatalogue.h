#pragma once
// The names the game sends to its analytics services, exactly as the reports expect them (trailing
// spaces included: a number or a state follows them).

namespace AnalyticsCatalogue {

// Custom-event service.
inline constexpr const char* RankingPanelOpenCount = "RankingPanelOpenCount";
inline constexpr const char* StarRate = "StarRate";
inline constexpr const char* Check_In = "Check_In";
inline constexpr const char* skin_use = "skin_use";
inline constexpr const char* weapon = "weapon";
inline constexpr const char* ad_act_click_info = "ad_act_click_info";
inline constexpr const char* Weight_Banner_Result = "Weight_Banner_Result";
inline constexpr const char* Weight_Inter_Result = "Weight_Inter_Result";
inline constexpr const char* AD_Inter = "AD_Inter";
inline constexpr const char* Weight_Reward_Result = "Weight_Reward_Result";
// Attribute names.
inline constexpr const char* day = "day";
inline constexpr const char* day_of_week = "day_of_week";
inline constexpr const char* total_sign = "total_sign";
inline constexpr const char* skinId = "skinId";
inline constexpr const char* weaponId = "weaponId";
inline constexpr const char* info = "info";

// Standard-event service: view-item names.
inline constexpr const char* RatePanel_Open = "RatePanel_Open";
inline constexpr const char* Rate = "Rate ";
inline constexpr const char* Own_AD_Click = "Own_AD_Click ";
inline constexpr const char* CheckIn_Day = "CheckIn_Day ";
inline constexpr const char* CheckIn_Day_Double_Get = "CheckIn_Day_Double_Get";
inline constexpr const char* Sound_is_mute = "Sound_is_mute ";
inline constexpr const char* Music_is_mute = "Music_is_mute ";
inline constexpr const char* Ring_state = "Ring_state ";
// Currencies.
inline constexpr const char* Coin = "Coin";
inline constexpr const char* Tick = "Tick";

}  // namespace AnalyticsCatalogue
