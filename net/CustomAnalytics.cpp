/*
 * Turns each analytics call into one small JSON object and passes it through Send to the sink,
 * which Start opens on a file in the data folder. The calls differ only in the keys they write,
 * and the ordered JSON type keeps those keys in the order given here.
 */
#include "net/CustomAnalytics.h"

void CustomAnalytics::Start(const std::filesystem::path& dataFolder, const std::string& channel) {
    channel_ = channel;
    sink_.Open(dataFolder / kFileName);
}

void CustomAnalytics::Send(const nlohmann::ordered_json& line) {
    sink_.Write(line);
}

void CustomAnalytics::Event(const std::string& eventId) {
    Send({{"event", eventId}});
}

void CustomAnalytics::Event(const std::string& eventId, const std::string& label) {
    Send({{"event", eventId}, {"label", label}});
}

void CustomAnalytics::Event(const std::string& eventId,
                            const std::map<std::string, std::string>& attributes) {
    // The attributes become a nested object whose keys come out sorted, because std::map iterates
    // in key order.
    Send({{"event", eventId}, {"attributes", attributes}});
}

void CustomAnalytics::StartLevel(const std::string& level) {
    Send({{"level_start", level}});
}

void CustomAnalytics::FinishLevel(const std::string& level) {
    Send({{"level_finish", level}});
}

void CustomAnalytics::FailLevel(const std::string& level) {
    Send({{"level_fail", level}});
}

void CustomAnalytics::SetUserLevel(int level) {
    Send({{"user_level", level}});
}

void CustomAnalytics::Bonus(double amount, int source) {
    Send({{"bonus", amount}, {"source", source}});
}
