#pragma once
// OwnAdNetCfg: the list of the maker's other games to promote, fetched from the game-list service and
// kept in the cache file "ownAdCfg.json" (the last good answer, unchanged). An answer of "[]" ends
// the cross-promotion for the run. A failed fetch (transport failure, a status of 400 or more, or an
// answer that is not a list of games with their names and package ids) leaves the cache as it was
// and falls back to it, with one log line. The game itself and games installed here are never
// listed. Main thread only.

#include "ads/OwnAdCfg.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Zanth::OwnAd {

class OwnAdNetCfg {
  public:
    static constexpr const char* ownAdCfgFileName = "ownAdCfg";

    static OwnAdNetCfg& Instance();
    static void ResetForTests();

    static inline bool isNetDataSetNull = false;
    static inline bool isHadLoadLoc = false;

    /// Fetches the list (unless the banners of the list are all cached already, or "[]" came).
    void LoadAdCfg(const std::function<void()>& onFinish);
    /// The list, or null: after "[]", or while it is still loading (a load is then started).
    const std::vector<OwnAdCfg>* GetOwnAdCfg(const std::function<void()>& onFinish = nullptr);
    /// Reads the cache file, once per run.
    void LoadForLoc();
    /// Drops the game itself and the games installed on this desktop.
    void RemoveSeflCfg();
    /// Deletes the banner files in the data folder that no listed game names any more.
    void DeleteOldGifFiles();

    /// The answer checked and read: the games, or nothing (with the reason) when it is not a list of
    /// games each with a string appName and packageName.
    static std::optional<std::vector<OwnAdCfg>> ParseList(const std::string& text, std::string* why);

    std::optional<std::vector<OwnAdCfg>> ownAdCfg;

  private:
    void OnAnswer(const std::string& text);
};

}  // namespace Zanth::OwnAd
