#pragma once
// UiRoutineHost: a persistent object whose component runs routines that must outlive the screens that
// started them (web requests, for one).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Zanth {

class UiRoutineHost : public engine::Component {
  public:
    /// The host, created on first use; nullptr, with an error logged, when it cannot be created.
    static UiRoutineHost* Instance();

  private:
    static engine::WeakRef<UiRoutineHost>& Slot();
};

}  // namespace Zanth
