/*
 * Draws canvas trees and routes input from one shared traversal: Walk gathers the state inherited
 * from above a layer and Visit carries it down, so DrawScreen and Targets see the same frames,
 * clips and order. Prepare has to run before either, because it moves the laid-out rects they
 * read. A pointer id's Down stores a Press in presses_, and Move and Up look it up there; its
 * handler is held weakly since a widget may vanish between events. Text events go to focused_,
 * whose changes also switch SDL text input.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/PlanarPose.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

// What a node inherits on the way down. The frame and clip are in canvas units, and ToScreen turns
// such rects into output pixels.
struct UiSystem::NodeState {
    RectFrame frame;
    float alpha = 1.0f;
    bool blocks = true;
    // Tells the absence of a mask from a mask whose clip has no area.
    bool clipped = false;
    UiRect clip;  // canvas units
    float scale = 1.0f;
    float screenHeight = 0.0f;

    UiRect ToScreen(const UiRect& r) const {
        // Canvas y grows upward and screen y downward, so max.y gives the top edge: with scale 2
        // and height 1000, y from 100 to 200 becomes 600 to 800.
        return {{r.min.x * scale, screenHeight - r.max.y * scale},
                {r.max.x * scale, screenHeight - r.min.y * scale}};
    }
};

// One raycast candidate. The clip is filled in only when clipped is set, so test that first.
struct UiSystem::Target {
    Graphic* graphic;
    UiRect rect;  // screen
    bool clipped;
    UiRect clip;  // screen
};

namespace {

UiRect Intersect(const UiRect& a, const UiRect& b) {
    UiRect r{glm::max(a.min, b.min), glm::min(a.max, b.max)};
    // Rects that do not meet would come out inverted: 0 to 10 with 20 to 30 gives min 20 and max
    // 10. Raising max to min leaves an empty area instead.
    r.max = glm::max(r.max, r.min);
    return r;
}

template <typename T>
bool HasEnabled(const GameObject& o) {
    for (const T* c : o.GetComponents<T>()) {
        if (c->enabled())
            return true;
    }
    return false;
}

int UiDepth(const GameObject& o) {
    int d = 0;
    for (const GameObject* p = o.parent(); p; p = p->parent())
        ++d;
    return d;
}

}  // namespace

UiSystem::UiSystem(Scene& scene) : scene_(scene) {}

UiSystem::~UiSystem() {
    // SDL text input is global state and would otherwise stay on after this object is gone.
    SetTextInput(false);
}

void UiSystem::SetScreenSize(glm::vec2 outputPixels) {
    Canvas::SetScreenSize(outputPixels);
}

glm::vec2 UiSystem::screenSize() const {
    return Canvas::screenSize();
}

std::vector<Canvas*> UiSystem::Layers() const {
    std::vector<Canvas*> layers = scene_.FindObjectsOfType<Canvas>();
    std::erase_if(layers, [](const Canvas* c) { return !c->enabled() || !c->drawsOwnLayer(); });
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return layers;
}

void UiSystem::Walk(Canvas& layer, const Visitor& visit) const {
    GameObject& root = layer.gameObject();
    const Canvas* top = layer.rootCanvas();
    NodeState state;
    state.frame = RectTransform::FrameOf(root);
    state.scale = top ? top->scaleFactor() : 1.0f;
    state.screenHeight = Canvas::screenSize().y;
    if (const GameObject* parent = root.parent()) {
        // Taken from the parent because Visit applies the layer object's own groups; starting at
        // the object itself would count them twice.
        state.alpha = CanvasGroup::AlphaOf(*parent);
        state.blocks = CanvasGroup::BlocksRaycastsOf(*parent);
        // Visit adds masks only from the layer downward, so those above a nested canvas are
        // gathered here, or it would draw outside them.
        for (const GameObject* o = parent; o; o = o->parent()) {
            if (!HasEnabled<RectMask2D>(*o))
                continue;
            const UiRect r = RectTransform::FrameOf(*o).canvasRect();
            state.clip = state.clipped ? Intersect(state.clip, r) : r;
            state.clipped = true;
        }
    }
    Visit(root, state, layer, visit);
}

void UiSystem::Visit(GameObject& object, const NodeState& parent, Canvas& layer, const Visitor& visit) const {
    if (!object.activeInHierarchy())
        return;
    // A copy, so what one child adds never reaches its siblings.
    NodeState state = parent;
    if (&object != &layer.gameObject()) {
        // A nested canvas that overrides sorting is left out with its whole subtree, which would
        // otherwise take this layer's place in the order. A disabled one hides its subtree.
        if (const Canvas* c = object.GetComponent<Canvas>(); c && (c->overrideSorting || !c->enabled()))
            return;
        if (const RectTransform* rt = object.GetComponent<RectTransform>())
            state.frame = rt->ChildFrame(parent.frame);
    }
    for (const CanvasGroup* g : object.GetComponents<CanvasGroup>()) {
        if (!g->enabled())
            continue;
        // Groups multiply, so 0.5 inside 0.5 leaves 0.25. Once a group stops blocking raycasts, no
        // group below it can turn blocking back on.
        state.alpha *= g->alpha;
        state.blocks = state.blocks && g->blocksRaycasts;
    }
    visit(object, state);
    // Added after the visit, so a mask clips its descendants but not the graphics on its own
    // object.
    if (HasEnabled<RectMask2D>(object)) {
        const UiRect r = state.frame.canvasRect();
        state.clip = state.clipped ? Intersect(state.clip, r) : r;
        state.clipped = true;
    }
    for (GameObject* child : object.children())
        Visit(*child, state, layer, visit);
}

void UiSystem::Prepare() {
    if (InputField* f = focused_.Get()) {
        if (!f->IsInteractable())
            ClearFocus();
    } else if (focused_.Id().index != 0) {
        // The reference was set but its field is gone: there is nobody to notify, and only text
        // input has to be turned off.
        focused_.Reset();
        SetTextInput(false);
    }
    std::vector<VerticalLayoutGroup*> groups = scene_.FindObjectsOfType<VerticalLayoutGroup>();
    std::erase_if(groups, [](const VerticalLayoutGroup* g) { return !g->enabled(); });
    // Inner groups first, so a group that fits its content sees its children's final heights.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const VerticalLayoutGroup* a, const VerticalLayoutGroup* b) {
                         return UiDepth(a->gameObject()) > UiDepth(b->gameObject());
                     });
    for (VerticalLayoutGroup* g : groups)
        g->Apply();
}

void UiSystem::DrawScreen(Renderer& renderer) {
    SetScreenSize(glm::vec2(renderer.outputSize()));
    Prepare();
    for (Canvas* layer : Layers()) {
        Walk(*layer, [&](GameObject& object, const NodeState& state) {
            std::vector<Graphic*> graphics = object.GetComponents<Graphic>();
            if (graphics.empty() || state.alpha <= 0.0f)
                return;
            if (state.clipped) {
                const UiRect c = state.ToScreen(state.clip);
                // Rounded outward to keep partly covered pixels: 10.4 to 20.2 becomes x 10 and
                // width 11.
                const int x0 = static_cast<int>(std::floor(c.min.x));
                const int y0 = static_cast<int>(std::floor(c.min.y));
                renderer.PushClip({x0, y0, static_cast<int>(std::ceil(c.max.x)) - x0,
                                   static_cast<int>(std::ceil(c.max.y)) - y0});
            }
            UiDrawContext ctx{state.frame, state.scale, state.screenHeight, state.alpha,
                              PlanarPose::From(object.transform().rotation())};
            for (Graphic* g : graphics) {
                if (g->enabled())
                    g->DrawUi(renderer, ctx);
            }
            // Pairs with the PushClip above; the visitor must not return between the two, or the
            // clip would stay on for later objects.
            if (state.clipped)
                renderer.PopClip();
        });
    }
}

std::vector<UiSystem::Target> UiSystem::Targets() const {
    std::vector<Target> targets;
    for (Canvas* layer : Layers()) {
        Walk(*layer, [&](GameObject& object, const NodeState& state) {
            // Alpha is not considered here: a graphic faded to zero is not drawn but is still a
            // target.
            if (!state.blocks)
                return;
            for (Graphic* g : object.GetComponents<Graphic>()) {
                if (!g->enabled() || !g->raycastTarget)
                    continue;
                targets.push_back({g, state.ToScreen(state.frame.canvasRect()), state.clipped,
                                   state.clipped ? state.ToScreen(state.clip) : UiRect{}});
            }
        });
    }
    return targets;
}

Graphic* UiSystem::Raycast(glm::vec2 screen) {
    Prepare();
    const std::vector<Target> targets = Targets();
    // Targets come in drawing order, so the first match from the back is the one on top.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (it->rect.Contains(screen) && (!it->clipped || it->clip.Contains(screen)))
            return it->graphic;
    }
    return nullptr;
}

bool UiSystem::IsPointerOverUi(glm::vec2 windowPosition) {
    return Raycast(windowPosition * pointerScale_) != nullptr;
}

PointerEventData UiSystem::Data(std::int64_t id, const Press& press, glm::vec2 position) {
    PointerEventData d;
    d.pointerId = id;
    d.position = position;
    d.pressPosition = press.pressPosition;
    d.dragging = press.dragging;
    d.system = this;
    return d;
}

bool UiSystem::Over(glm::vec2 position, const Component& handler) {
    const Graphic* hit = Raycast(position);
    if (!hit)
        return false;
    const GameObject& o = hit->gameObject();
    // A hit on a descendant counts too, so releasing on a button's label is still over the button;
    // a graphic of another widget covering it is not.
    return &o == &handler.gameObject() || o.IsChildOf(handler.gameObject());
}

bool UiSystem::HandlePointer(const PointerEvent& event) {
    const glm::vec2 position = event.position * pointerScale_;
    Prepare();
    auto it = presses_.find(event.id);
    switch (event.phase) {
        case PointerPhase::Down:
            if (it != presses_.end()) {
                // A press whose release never came: finish it before the new one.
                OnUp(it->second, event.id, it->second.lastPosition);
                // Erased by key, since the release callback may have changed presses_ and left the
                // iterator stale.
                presses_.erase(event.id);
            }
            return OnDown(event, position);
        case PointerPhase::Move:
            if (it != presses_.end())
                OnMove(it->second, event.id, position);
            break;
        case PointerPhase::Up:
            if (it != presses_.end()) {
                // Copied out and removed first, so the press is already over when the handler
                // runs, and the handler may route new events without breaking the reference passed
                // to OnUp.
                Press press = it->second;
                presses_.erase(it);
                OnUp(press, event.id, position);
            }
            break;
    }
    return false;
}

bool UiSystem::OnDown(const PointerEvent& e, glm::vec2 position) {
    Graphic* hit = Raycast(position);
    if (InputField* f = focused_.Get()) {
        // Pressing the field or a child of it keeps the edit going. Anything else, including empty
        // space, ends it before a handler sees the press.
        const bool onField =
            hit && (&hit->gameObject() == &f->gameObject() || hit->gameObject().IsChildOf(f->gameObject()));
        if (!onField)
            ClearFocus();
    }
    if (!hit)
        return false;
    Press press;
    press.pressPosition = position;
    press.lastPosition = position;
    bool passesThrough = false;
    for (GameObject* o = &hit->gameObject(); o; o = o->parent()) {
        for (Component* c : o->GetComponents<Component>()) {
            auto* h = dynamic_cast<IPointerHandler*>(c);
            if (!h || !c->isActiveAndEnabled())
                continue;
            // OnPointerDown may destroy its own component. The press is then still consumed, but
            // nothing is stored for later moves or the release.
            WeakRef<Component> weak = c;
            if (h->OnPointerDown(Data(e.id, press, position))) {
                if (!weak)
                    return true;
                press.handler = weak;
                presses_[e.id] = press;
                return true;
            }
            passesThrough = passesThrough || h->LetsDeclinedPressesThrough();
        }
    }
    // One declining handler that lets presses through is enough to give the press back to the
    // caller; with no handler on the way up it is kept.
    return !passesThrough;
}

void UiSystem::OnMove(Press& press, std::int64_t id, glm::vec2 position) {
    Component* c = press.handler.Get();
    auto* h = dynamic_cast<IPointerHandler*>(c);
    if (!h)
        return;
    // With the default threshold, 11 pixels is still a press and 12 is a drag. The flag stays set
    // even if the pointer comes back.
    if (!press.dragging && glm::distance(position, press.pressPosition) >= dragThreshold) {
        press.dragging = true;
        if (!h->FollowsDrags()) {
            // An owner that does not follow drags can lose the press to an ancestor that captures
            // them, nearest first. The ancestor must accept a press at the original point before
            // the old owner is cancelled, so a refusal leaves the owner in charge.
            for (GameObject* o = c->gameObject().parent(); o && !h->FollowsDrags(); o = o->parent()) {
                for (Component* candidate : o->GetComponents<Component>()) {
                    auto* capturer = dynamic_cast<IPointerHandler*>(candidate);
                    if (!capturer || !candidate->isActiveAndEnabled() || !capturer->CapturesDrags())
                        continue;
                    PointerEventData start = Data(id, press, press.pressPosition);
                    start.dragging = false;
                    if (!capturer->OnPointerDown(start))
                        continue;
                    h->OnPointerCancel();
                    press.handler = candidate;
                    // Rewound so the new owner misses no movement: pressed at x 100, last seen at
                    // 109 and now at 113, its first delta is 13, not 4.
                    press.lastPosition = press.pressPosition;
                    h = capturer;
                    break;
                }
            }
        }
    }
    PointerEventData data = Data(id, press, position);
    data.delta = position - press.lastPosition;
    press.lastPosition = position;
    if (h->FollowsDrags())
        h->OnDrag(data);
}

void UiSystem::OnUp(Press& press, std::int64_t id, glm::vec2 position) {
    Component* c = press.handler.Get();
    auto* h = dynamic_cast<IPointerHandler*>(c);
    if (!h)
        return;
    PointerEventData data = Data(id, press, position);
    data.delta = position - press.lastPosition;
    // Worked out before the callback, which may move or destroy the handler's object.
    data.releasedOverTarget = Over(position, *c);
    h->OnPointerUp(data);
}

InputField* UiSystem::focused() const {
    return focused_.Get();
}

void UiSystem::Focus(InputField* field) {
    if (focused_.Get() == field)
        return;
    // The old field hears OnFocusLost before the new one hears OnFocusGained. Passing null or a
    // field that is not interactable just ends the current edit.
    ClearFocus();
    if (!field || !field->IsInteractable())
        return;
    focused_ = field;
    SetTextInput(true);
    field->OnFocusGained();
}

void UiSystem::ClearFocus() {
    InputField* f = focused_.Get();
    // Reset before the callback, so focused() is already null inside OnFocusLost and a nested
    // ClearFocus does not notify the field twice.
    focused_.Reset();
    SetTextInput(false);
    if (f)
        f->OnFocusLost();
}

void UiSystem::SetTextInput(bool on) {
    if (on == textInputOn_)
        return;
    textInputOn_ = on;
    // Without SDL video, as in headless use, only the flag is tracked.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    on ? SDL_StartTextInput() : SDL_StopTextInput();
}

bool UiSystem::HandleTextEvent(const SDL_Event& event) {
    InputField* f = focused_.Get();
    if (!f)
        return false;
    switch (event.type) {
        case SDL_TEXTINPUT:
            f->Insert(event.text.text);
            return true;
        case SDL_TEXTEDITING:
            f->SetComposition(event.edit.text);
            return true;
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_BACKSPACE) {
                // During a composition, Backspace belongs to the input method and must not delete
                // committed text.
                if (!f->hasComposition())
                    f->Backspace();
            } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE) {
                ClearFocus();
            } else if (key == SDLK_v && (event.key.keysym.mod & KMOD_CTRL) != 0) {
                // SDL passes ownership of this string to the caller, so it is freed once inserted.
                if (char* clip = SDL_GetClipboardText()) {
                    f->Insert(clip);
                    SDL_free(clip);
                }
            }
            // While editing, keys belong to the field, not to game controls.
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine
