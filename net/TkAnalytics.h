#pragma once
// The in-house analytics facade for level and skin events: an interface, a manager fanning each call
// out to its listeners in order, the adapter over the custom-event service, the factory that wires
// them, and the static entry point the game calls.

#include <memory>
#include <string>
#include <vector>

class ITkAnalyticsEvent {
  public:
    virtual ~ITkAnalyticsEvent() = default;
    virtual void OnSkinUsingChange(const std::string& skinId) = 0;
    virtual void OnSkinBuy(const std::string& skinId) = 0;
    virtual void OnSkinLottery(const std::string& skinId) = 0;
    virtual void OnLevelStart(const std::string& levelId) = 0;
    virtual void OnLevelFail(const std::string& levelId) = 0;
    virtual void OnLevelRevive(const std::string& levelId) = 0;
    virtual void OnLevelFinished(const std::string& levelId) = 0;
    virtual void OnLevelSkip(const std::string& levelId) = 0;
};

class TkAnalyticsEventManager : public ITkAnalyticsEvent {
  public:
    std::vector<std::shared_ptr<ITkAnalyticsEvent>> iTkAnalyticsEvent;
    void AddAnalyticsListener(std::shared_ptr<ITkAnalyticsEvent> listener);

    void OnSkinUsingChange(const std::string& skinId) override;
    void OnSkinBuy(const std::string& skinId) override;
    void OnSkinLottery(const std::string& skinId) override;
    void OnLevelStart(const std::string& levelId) override;
    void OnLevelFail(const std::string& levelId) override;
    void OnLevelRevive(const std::string& levelId) override;
    void OnLevelFinished(const std::string& levelId) override;
    void OnLevelSkip(const std::string& levelId) override;
};

/// The custom-event service's adapter: level start, finish and fail; the other calls have no
/// counterpart there and do nothing.
class SdkTkAnalytics : public ITkAnalyticsEvent {
  public:
    void OnSkinUsingChange(const std::string&) override {}
    void OnSkinBuy(const std::string&) override {}
    void OnSkinLottery(const std::string&) override {}
    void OnLevelStart(const std::string& levelId) override;
    void OnLevelFail(const std::string& levelId) override;
    void OnLevelRevive(const std::string&) override {}
    void OnLevelFinished(const std::string& levelId) override;
    void OnLevelSkip(const std::string&) override {}
};

class TkAnalyticsFactory {
  public:
    static std::shared_ptr<ITkAnalyticsEvent> CreatTkAnalytics();
};

class TkAnanlyticsController {
  public:
    static void OnSkinUsingChange(const std::string& skinId);
    static void OnSkinBuy(const std::string& skinId);
    static void OnSkinLottery(const std::string& skinId);
    static void OnLevelStart(const std::string& levelId);
    static void OnLevelFail(const std::string& levelId);
    static void OnLevelRevive(const std::string& levelId);
    static void OnLevelFinished(const std::string& levelId);
    static void OnLevelSkip(const std::string& levelId);

  private:
    static ITkAnalyticsEvent& Events();
};
