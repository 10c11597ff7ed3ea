#pragma once
// RedPointCtrl: a notification dot on a menu button. While enabled it mirrors one manager's dot:
// the task manager's (a task can be claimed) or the seven-day sign-in manager's (today's sign-in is
// due); it shows the current state at once when enabled and follows the manager's event after that.
// The dot's picture is the object's first child.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstdint>

enum class RedPointType { None = 0, Task = 1, CheckIn = 2 };

class RedPointCtrl : public engine::Component {
  public:
    RedPointType redPointType = RedPointType::None;

    /// The type is given at creation: a dot added to a shown menu is enabled at once.
    explicit RedPointCtrl(RedPointType type = RedPointType::None) : redPointType(type) {}

    /// Shows the picture exactly when `state` is true.
    void SetRedPointState(bool state);
    bool PictureShown() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Event<bool>* source_ = nullptr;
    std::uint64_t token_ = 0;
};
