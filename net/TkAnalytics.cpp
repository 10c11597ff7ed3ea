/*
 * Passes level and skin events from static entry points to a shared manager, which calls its
 * listeners in the order they were added. The factory builds that manager on the first event, with
 * the custom-event adapter as its listener. The adapter sends on level start, fail and finish; the
 * remaining events end there.
 */
#include "net/TkAnalytics.h"

#include "net/CustomAnalytics.h"
#include "shell/Singleton.h"

void TkAnalyticsEventManager::AddAnalyticsListener(std::shared_ptr<ITkAnalyticsEvent> listener) {
    if (listener)
        iTkAnalyticsEvent.push_back(std::move(listener));
}

// Each use defines one event twice, on the manager and on the controller, so an event added to the
// interface needs one more RB_FAN_OUT line.
#define RB_FAN_OUT(Method)                                                    \
    void TkAnalyticsEventManager::Method(const std::string& id) {             \
        for (const std::shared_ptr<ITkAnalyticsEvent>& l : iTkAnalyticsEvent) \
            l->Method(id);                                                    \
    }                                                                         \
    void TkAnanlyticsController::Method(const std::string& id) {              \
        Events().Method(id);                                                  \
    }
RB_FAN_OUT(OnSkinUsingChange)
RB_FAN_OUT(OnSkinBuy)
RB_FAN_OUT(OnSkinLottery)
RB_FAN_OUT(OnLevelStart)
RB_FAN_OUT(OnLevelFail)
RB_FAN_OUT(OnLevelRevive)
RB_FAN_OUT(OnLevelFinished)
RB_FAN_OUT(OnLevelSkip)
#undef RB_FAN_OUT

void SdkTkAnalytics::OnLevelStart(const std::string& levelId) {
    Singleton<CustomAnalytics>::Instance().StartLevel(levelId);
}

void SdkTkAnalytics::OnLevelFail(const std::string& levelId) {
    Singleton<CustomAnalytics>::Instance().FailLevel(levelId);
}

void SdkTkAnalytics::OnLevelFinished(const std::string& levelId) {
    Singleton<CustomAnalytics>::Instance().FinishLevel(levelId);
}

std::shared_ptr<ITkAnalyticsEvent> TkAnalyticsFactory::CreatTkAnalytics() {
    auto manager = std::make_shared<TkAnalyticsEventManager>();
    manager->AddAnalyticsListener(std::make_shared<SdkTkAnalytics>());
    return manager;
}

ITkAnalyticsEvent& TkAnanlyticsController::Events() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid between events.
    static std::shared_ptr<ITkAnalyticsEvent> events = TkAnalyticsFactory::CreatTkAnalytics();
    return *events;
}
