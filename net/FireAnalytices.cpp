#include "net/FireAnalytices.h"

#include "engine/threads/WorkerRunner.h"

std::atomic<bool> FireAnalytices::sdkReady{false};

AnalyticsSink& FireAnalytices::Sink() {
    // Never destroyed: a worker's readiness job may still be running while the program's statics are
    // torn down at exit, and the sink writes each line unbuffered, so nothing is lost by not closing it.
    static AnalyticsSink& sink = *new AnalyticsSink;
    return sink;
}

void FireAnalytices::CheckIfReady(const std::filesystem::path& dataFolder) {
    engine::WorkerRunner::Default().Run([file = dataFolder / kFileName] {
        // The answer may come on this thread: it only sets the flag.
        sdkReady.store(Sink().Open(file));
    });
}

void FireAnalytices::ResetForTests() {
    sdkReady.store(false);
    Sink().Stop();
}

void FireAnalytices::Poll() {
    if (!appOpenSent_ && sdkReady.load()) {
        appOpenSent_ = true;
        OnAppOpen();
    }
}

void FireAnalytices::Send(const nlohmann::ordered_json& event) {
    if (sdkReady.load())
        Sink().Write(event);
}

void FireAnalytices::OnAppOpen() {
    Send({{"event", "app_open"}});
}

void FireAnalytices::SetLevelUp(const std::string& character, const std::string& level) {
    Send({{"event", "level_up"}, {"character", character}, {"level", level}});
}

void FireAnalytices::SetLevelStart(int level, const std::string& str) {
    Send({{"event", "level_start"}, {"character", str}, {"level", level}});
}

void FireAnalytices::SetLevelFinish(int level, const std::string& str) {
    Send({{"event", "level_end"}, {"character", str}, {"level", level}});
}

void FireAnalytices::ViewPoint(const std::string& pointName) {
    Send({{"event", "view_item"}, {"item_name", pointName}});
}

void FireAnalytices::EarnVituralCurrency(const std::string& currencyName, int addCount) {
    Send({{"event", "earn_virtual_currency"}, {currencyName, addCount}});
}

void FireAnalytices::SpendVirtualCurrency(const std::string& currencyName, int spendCount) {
    Send({{"event", "spend_virtual_currency"}, {currencyName, spendCount}});
}

void FireAnalytices::UnlockAchievement(const std::string& id) {
    Send({{"event", "unlock_achievement"}, {"achievement_id", id}});
}
