#pragma once
// Singleton<T>: one lazily created instance of a plain manager class per type, made with T's
// parameterless constructor on first access and kept for the rest of the run. Tests may reset it.

#include <memory>

template <typename T>
class Singleton {
  public:
    static T& Instance() {
        auto& slot = Slot();
        if (!slot)
            slot = std::make_unique<T>();
        return *slot;
    }
    static T& GetInstance() { return Instance(); }
    static bool HasInstance() { return Slot() != nullptr; }
    /// Drops the instance so the next access builds a fresh one (tests only).
    static void ResetForTests() { Slot().reset(); }

  private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> instance;
        return instance;
    }
};
