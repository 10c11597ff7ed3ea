#pragma once
// ICharacterUpdate: a character's own per-frame step, driven by UpdateManager in roster order.

class ICharacterUpdate {
  public:
    virtual ~ICharacterUpdate() = default;
    virtual void UpdateMe() = 0;
};
