#pragma once
// UnsavedProgressNotice: a small line along the bottom of the screen, above the game and its menus,
// telling the player that this run's progress will not be saved (the stored settings could not be
// written and live in memory). Built only when that is so.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

#include <string>

class UnsavedProgressNotice : public engine::Component {
  public:
    static constexpr const char* kTextKey = "ProgressNotSaved";
    static constexpr const char* kFallbackText =
        "Progress will not be saved: the settings file cannot be written";

    /// The notice when the stored settings are not kept on disk; nullptr (nothing built) otherwise.
    static UnsavedProgressNotice* CreateIfNeeded(engine::Scene& scene);
    static UnsavedProgressNotice& Create(engine::Scene& scene);

    std::string Label() const;
    void Update() override;

  private:
    engine::WeakRef<engine::Text> label_;
};
