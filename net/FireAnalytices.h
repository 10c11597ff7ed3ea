#pragma once
// FireAnalytices: the standard-event analytics service behind a readiness check. On the desktop its
// record is "analytics_standard.jsonl" in the data folder, one event a line with the service's
// snake-case names (app_open, view_item, ...). Readiness is answered by a worker job opening that
// file; the answer only sets the flag, and the main thread sends the app open once it sees it.
// Every event asked for before the service is ready is dropped, not queued.

#include "net/AnalyticsSink.h"

#include <atomic>
#include <filesystem>
#include <string>

class FireAnalytices {
  public:
    static constexpr const char* kFileName = "analytics_standard.jsonl";

    /// False until the service reports it can run; written by the readiness answer, read anywhere.
    static std::atomic<bool> sdkReady;

    /// Starts the readiness check on a worker thread (once per run).
    static void CheckIfReady(const std::filesystem::path& dataFolder);
    /// Main thread, each frame: sends the app open once the service has become ready.
    void Poll();

    void OnAppOpen();
    void SetLevelUp(const std::string& character, const std::string& level);
    void SetLevelStart(int level, const std::string& str);
    void SetLevelFinish(int level, const std::string& str);
    void ViewPoint(const std::string& pointName);
    void EarnVituralCurrency(const std::string& currencyName, int addCount);
    void SpendVirtualCurrency(const std::string& currencyName, int spendCount);
    void UnlockAchievement(const std::string& id);

    static void ResetForTests();

  private:
    static AnalyticsSink& Sink();
    void Send(const nlohmann::ordered_json& event);
    bool appOpenSent_ = false;
};
