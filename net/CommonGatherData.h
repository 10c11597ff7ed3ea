#pragma once
// CommonGatherData: attribute events of the custom-event service, each carrying the default
// attributes ("day" = the player's total login days).

#include <functional>
#include <map>
#include <string>
#include <vector>

class CommonGatherData {
  public:
    static void CustomSetEvent(const std::string& eventId, const std::string& key, const std::string& value);
    /// The pairs of the two lists in order; lists of different lengths send nothing (one error line).
    static void CustomSetEvent(const std::string& eventId, const std::vector<std::string>& keys,
                               const std::vector<std::string>& values);
    static void SetDefultParam(std::map<std::string, std::string>& attributes);

    /// Where the total login days come from (the application controller); 0 until it is set.
    static std::function<int()>& LoginDays();
};
