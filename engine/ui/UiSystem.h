#pragma once
// UiSystem: draws the scene's canvases over the world (as a screen layer of the renderer) and routes
// pointer and text input to the widgets.
// Drawing: canvas layers by ascending sortingOrder (equal orders in creation order), each tree
// depth-first with later siblings on top; canvas groups multiply alpha; RectMask2D clips.
// Pointers: a press goes to the topmost raycast graphic under it (the reverse of drawing order,
// skipping graphics under canvas groups that do not block raycasts and points outside masks); from
// that graphic's object upward, the first IPointerHandler that accepts owns the press and gets the
// drags and the release. A graphic with no accepting handler still swallows the press. Each pointer
// id is routed on its own, so several touches can act at once.
// Text: while an InputField is focused, SDL text input is on and HandleTextEvent feeds it.

#include "engine/core/Object.h"
#include "engine/render/IScreenLayer.h"
#include "engine/ui/PointerEvent.h"

#include <SDL.h>
#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <vector>

namespace engine {

class Scene;
class GameObject;
class Component;
class Graphic;
class InputField;
class Canvas;
struct UiDrawContext;

class UiSystem : public IScreenLayer {
  public:
    explicit UiSystem(Scene& scene);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The screen in render output pixels (kept current by drawing; set it headless).
    void SetScreenSize(glm::vec2 outputPixels);
    glm::vec2 screenSize() const;
    /// Output pixels per window coordinate, for pointer positions (above 1 on high-density screens).
    void SetPointerScale(float scale) { pointerScale_ = scale > 0 ? scale : 1.0f; }
    /// Movement (output pixels) after which a press counts as a drag.
    float dragThreshold = 12.0f;

    /// Delivers a pointer event; for a press, true when the UI keeps it: a handler took it, or it landed
    /// on a graphic none of whose handlers lets declined presses through (a panel blocks what is
    /// under it).
    bool HandlePointer(const PointerEvent& event);
    /// Text, editing and key events for the focused field; true when the event was used.
    bool HandleTextEvent(const SDL_Event& event);
    /// True when a press at this window position would land on the UI.
    bool IsPointerOverUi(glm::vec2 windowPosition);
    /// The topmost raycast graphic at a screen point (output pixels), or null.
    Graphic* Raycast(glm::vec2 screen);

    void Focus(InputField* field);
    /// Ends the current edit (raising its end-of-edit event).
    void ClearFocus();
    InputField* focused() const;
    bool isEditingText() const { return focused() != nullptr; }

    /// Applies the layout groups and screen size now (done before drawing and routing).
    void Prepare();
    void DrawScreen(Renderer& renderer) override;

  private:
    struct NodeState;
    struct Target;
    struct Press {
        WeakRef<Component> handler;
        glm::vec2 pressPosition{0.0f};
        glm::vec2 lastPosition{0.0f};
        bool dragging = false;
    };
    using Visitor = std::function<void(GameObject&, const NodeState&)>;

    std::vector<Canvas*> Layers() const;
    void Walk(Canvas& layer, const Visitor& visit) const;
    void Visit(GameObject& object, const NodeState& parent, Canvas& layer, const Visitor& visit) const;
    std::vector<Target> Targets() const;
    bool OnDown(const PointerEvent& e, glm::vec2 position);
    void OnMove(Press& press, std::int64_t id, glm::vec2 position);
    void OnUp(Press& press, std::int64_t id, glm::vec2 position);
    PointerEventData Data(std::int64_t id, const Press& press, glm::vec2 position);
    bool Over(glm::vec2 position, const Component& handler);
    void SetTextInput(bool on);

    Scene& scene_;
    float pointerScale_ = 1.0f;
    std::map<std::int64_t, Press> presses_;
    WeakRef<InputField> focused_;
    bool textInputOn_ = false;
};

}  // namespace engine
