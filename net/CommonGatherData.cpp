/*
 * Builds a custom event's attributes from parallel key and value lists, adds the common "day" and
 * passes them to CustomAnalytics; the day count comes from the function stored through LoginDays
 * and is 0 while none is set.
 */
#include "net/CommonGatherData.h"

#include "engine/core/Log.h"
#include "net/CustomAnalytics.h"
#include "shell/Singleton.h"

std::function<int()>& CommonGatherData::LoginDays() {
    static std::function<int()> source;
    return source;
}

void CommonGatherData::SetDefultParam(std::map<std::string, std::string>& attributes) {
    const auto& days = LoginDays();
    attributes["day"] = std::to_string(days ? days() : 0);
}

void CommonGatherData::CustomSetEvent(const std::string& eventId, const std::string& key,
                                      const std::string& value) {
    CustomSetEvent(eventId, std::vector<std::string>{key}, std::vector<std::string>{value});
}

void CommonGatherData::CustomSetEvent(const std::string& eventId, const std::vector<std::string>& keys,
                                      const std::vector<std::string>& values) {
    if (keys.size() != values.size()) {
        engine::Log::Error("{} Gather Data param is error", eventId);
        return;
    }
    std::map<std::string, std::string> attributes;
    // A key given twice keeps its last value.
    for (std::size_t i = 0; i < keys.size(); ++i)
        attributes[keys[i]] = values[i];
    // Runs after the caller's pairs are in, so the common "day" wins over one of theirs.
    SetDefultParam(attributes);
    Singleton<CustomAnalytics>::Instance().Event(eventId, attributes);
}
