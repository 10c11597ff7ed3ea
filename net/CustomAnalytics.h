#pragma once
// CustomAnalytics: the custom-event analytics service as the desktop game has it: every call becomes
// one line of "analytics_custom.jsonl" in the data folder ({"event": id, ...}).

#include "net/AnalyticsSink.h"

#include <filesystem>
#include <map>
#include <string>

class CustomAnalytics {
  public:
    static constexpr const char* kFileName = "analytics_custom.jsonl";

    /// Starts the service with its application key and channel; events before this are dropped.
    void Start(const std::filesystem::path& dataFolder, const std::string& channel);
    bool IsStarted() const { return sink_.IsOpen(); }

    void Event(const std::string& eventId);
    void Event(const std::string& eventId, const std::string& label);
    void Event(const std::string& eventId, const std::map<std::string, std::string>& attributes);
    void StartLevel(const std::string& level);
    void FinishLevel(const std::string& level);
    void FailLevel(const std::string& level);
    void SetUserLevel(int level);
    void Bonus(double amount, int source);

  private:
    void Send(const nlohmann::ordered_json& line);
    AnalyticsSink sink_;
    std::string channel_;
};
