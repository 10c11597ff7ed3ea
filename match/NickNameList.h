#pragma once
// NickNameList: the names bots are given, read from the text asset "Cfg/NickNames" (a JSON array of
// strings) on first use and kept once read. The list is never empty: when the asset is missing or
// unreadable (logged), it holds the single name "Player" and the next call tries the asset again.

#include <string>
#include <string_view>
#include <vector>

class NickNameList {
  public:
    static constexpr std::string_view kCfgPath = "Cfg/NickNames";
    static constexpr std::string_view kFallbackName = "Player";

    static const std::vector<std::string>& nameList();

    /// Forgets the list so the next call reads the asset again (tests only).
    static void ResetForTests();

  private:
    struct Cache {
        std::vector<std::string> names;
        bool loaded = false;
    };
    static Cache& Storage();
};
