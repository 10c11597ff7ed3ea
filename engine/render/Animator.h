#pragma once
// Animator: named bool, float and trigger parameters that components read to animate procedurally
// (a walk cycle reads "Speed", a death pose reads "isDeath"). Setting a parameter to a new value
// raises onParameterChanged with its name. Triggers stay set until consumed or reset. Reading a
// parameter never set gives false / 0.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <map>
#include <string>

namespace engine {

class Animator : public Component {
  public:
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    /// True once per SetTrigger: reports the trigger and clears it.
    bool ConsumeTrigger(const std::string& name);

    /// Playback speed multiplier procedural animations may honour.
    float speed = 1.0f;

    Event<const std::string&> onParameterChanged;

  private:
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> triggers_;
};

}  // namespace engine
