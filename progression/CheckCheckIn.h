#pragma once
// CheckCheckIn: the menu's check-in button. It pulses while a check-in is due and, once per run and
// per calendar date ("LAST_SHOW_DAY"), opens the calendar by itself a second after the menu starts.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string_view>

class MenuUIManager;

class CheckCheckIn : public engine::Component {
  public:
    static constexpr std::string_view prefKey = "LAST_SHOW_DAY";
    static constexpr float kOpenDelaySeconds = 1.0f;
    inline static bool isHadShow = false;

    engine::WeakRef<MenuUIManager> menu;

    /// Opens the calendar when it is due and not yet shown today or in this run; true when it opened.
    bool OpenIfDue();
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

  private:
    bool pulsing_ = false;
    std::uint64_t token_ = 0;
};
