#pragma once
// MiniMapCtrl: the minimap of the arena and the count of living characters. At start it makes one
// marker (a copy of the miniPlayer template) per roster member under miniPlayerRoot, whose width spans
// the arena (rat = that width / (2 · top bound)). While enabled it refreshes every 0.5 s, first after
// 0.1 s: each marker goes to its character's position · rat in the character's body colour, is shown
// exactly while the character is active, and shows its first child (the "you" mark) only for the
// human; the active characters are counted into the match controller's aliveCount. In the menu, or
// with an empty roster, the refresh stops until the component is enabled again. The human's marker is
// the last child, so it draws over the bots'.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

class GameManager;
struct MiniMapSettings;

class MiniMapCtrl : public engine::Component {
  public:
    static constexpr float kFirstUpdate = 0.1f;
    static constexpr float kUpdatePeriod = 0.5f;
    static inline const std::string kUpdateName = "UpdateMiniPlayer";

    /// Builds the minimap canvas in the screen corner the settings name: the frame, the arena
    /// rectangle and the marker area, shown only during a match. Returns the controller.
    static MiniMapCtrl& Build(engine::Scene& scene, const MiniMapSettings& settings);

    /// Parent of the markers; its width maps the arena.
    engine::WeakRef<engine::RectTransform> miniPlayerRoot;
    /// Marker template; the first child of a marker marks the human.
    engine::Template miniPlayer;
    /// Scale from arena units to minimap units.
    float rat = 1.0f;
    /// The arena rectangle, if any; it is sized to the current arena bounds at every refresh, so it
    /// shows the arena shrinking.
    engine::WeakRef<engine::RectTransform> arenaRect;

    void UpdateMiniPlayer();
    /// Marker i belongs to roster member i.
    const std::vector<engine::WeakRef<engine::GameObject>>& markers() const { return markers_; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void MakeMarkers(const GameManager& gm);
    void SizeArena(const GameManager& gm) const;

    std::vector<engine::WeakRef<engine::GameObject>> markers_;
};
