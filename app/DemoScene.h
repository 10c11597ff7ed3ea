#pragma once
// DemoScene: the scene `ringblade --demo` shows: SVG sprites moving on tweens (a walker that mirrors
// when it turns, orbiting blades, pulsing pellets), a name plate with a fill bar, drifting fog, a
// darkness light, and a UI panel with every widget, with text in Latin, Cyrillic, Hangul and CJK.
// The left part of the arena is left clear for physics bodies.

namespace engine {
class Scene;
}

namespace app {

class DemoScene {
  public:
    /// Builds the demo into `scene`; images come from the SpriteAssets root.
    static void Build(engine::Scene& scene);
};

}  // namespace app
