/*
 * Builds the minimap's object tree and keeps its markers in step with the roster. Build wires the
 * controller to its nodes and marker template, Start derives the scale and makes the markers, and
 * a named repeating call then moves, tints and counts them. The scale is set once in Start while
 * the arena rectangle is resized at each refresh, so markers and arena keep matching as the bounds
 * change.
 */
#include "match/MiniMapCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteAssets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/CameraSettings.h"
#include "match/GameManager.h"
#include "match/ShowDuringMatch.h"

#include <algorithm>

namespace {

// The minimap is only looked at: none of its images may take the pointer from the joystick.
engine::Image& AddImage(engine::GameObject& object, const std::string& image) {
    auto& img = object.AddComponent<engine::Image>();
    img.sprite = engine::SpriteAssets::Get(image);
    img.raycastTarget = false;
    return img;
}

engine::RectTransform& CenteredNode(engine::Scene& scene, const char* name, engine::GameObject& parent,
                                    glm::vec2 size) {
    engine::RectTransform& rt = engine::RectTransform::Create(scene, name, &parent);
    rt.sizeDelta = size;
    return rt;
}

engine::Template MarkerTemplate(const MiniMapSettings& s) {
    // The settings are captured by value because the template runs later, each time a marker is
    // made, when the caller's reference may be gone.
    return [s](engine::Scene& scene) -> engine::GameObject& {
        engine::RectTransform& marker = engine::RectTransform::Create(scene, "MiniPlayer");
        marker.sizeDelta = glm::vec2(s.markerSize);
        AddImage(marker.gameObject(), s.markerImage);
        // Has to stay the marker's first child: UpdateMiniPlayer switches it through GetChild(0).
        engine::RectTransform& you = CenteredNode(scene, "You", marker.gameObject(), glm::vec2(s.youSize));
        AddImage(you.gameObject(), s.youImage);
        return marker.gameObject();
    };
}

}  // namespace

MiniMapCtrl& MiniMapCtrl::Build(engine::Scene& scene, const MiniMapSettings& s) {
    engine::Canvas& canvas = engine::Canvas::Create(scene, "MiniMapCanvas", s.sortingOrder);
    engine::RectTransform& panel = engine::RectTransform::Create(scene, "MiniMap", &canvas.gameObject());
    const glm::vec2 corner = glm::clamp(s.anchor, glm::vec2(0.0f), glm::vec2(1.0f));
    panel.SetAnchors(corner, corner);
    // Anchor and pivot are the same point, so the panel's own corner meets the canvas corner
    // before the offset is applied.
    panel.pivot = corner;
    panel.sizeDelta = glm::vec2(s.frameSize);
    panel.SetAnchoredPosition(s.offset);
    AddImage(panel.gameObject(), s.frameImage);

    engine::RectTransform& arena = CenteredNode(scene, "Arena", panel.gameObject(), glm::vec2(s.mapWidth));
    AddImage(arena.gameObject(), s.arenaImage);
    // Created after the arena node, so markers draw over the arena picture, and given the same
    // width, so one scale serves both.
    engine::RectTransform& players =
        CenteredNode(scene, "Players", panel.gameObject(), glm::vec2(s.mapWidth));

    auto& ctrl = panel.gameObject().AddComponent<MiniMapCtrl>();
    ctrl.miniPlayerRoot = &players;
    ctrl.miniPlayer = MarkerTemplate(s);
    ctrl.arenaRect = &arena;
    // Sits on the canvas rather than on the panel it targets, since the panel itself is switched
    // off below.
    canvas.gameObject().AddComponent<ShowDuringMatch>().target = &panel.gameObject();
    // Shown from the first frame of a match.
    panel.gameObject().SetActive(false);
    return ctrl;
}

void MiniMapCtrl::Start() {
    const GameManager* gm = GameManager::instance();
    const engine::RectTransform* root = miniPlayerRoot.Get();
    if (!gm || !root || !miniPlayer) {
        engine::Log::Error("MiniMapCtrl: no match controller, marker area or marker template; no markers");
        return;
    }
    const float top = gm->areaRangeY.y;
    if (top > 0.0f) {
        // Maps the arena's full height, taken as twice the top bound, to the root's width: width
        // 200 and top 10 give a scale of 10.
        rat = root->size().x / (2.0f * top);
    } else {
        engine::Log::Warning("MiniMapCtrl: arena top bound {} is not positive; scale stays {}", top, rat);
    }
    MakeMarkers(*gm);
}

void MiniMapCtrl::OnEnable() {
    // The name is the handle by which both OnDisable and the refresh itself cancel this call.
    InvokeRepeating(kUpdateName, kFirstUpdate, kUpdatePeriod, [this] { UpdateMiniPlayer(); });
}

void MiniMapCtrl::OnDisable() {
    CancelInvoke(kUpdateName);
}

void MiniMapCtrl::MakeMarkers(const GameManager& gm) {
    engine::RectTransform* root = miniPlayerRoot.Get();
    // Only ever adds markers. Running again at each refresh, it gives late roster members theirs,
    // while existing markers keep their index.
    const std::size_t count = gm.playerList.size();
    if (!root || !miniPlayer || markers_.size() >= count)
        return;
    const std::size_t made = markers_.size();
    markers_.resize(count);
    // Made from the last member down: the human's marker (member 0) ends up drawn on top.
    for (std::size_t i = count; i-- > made;) {
        engine::GameObject& marker = scene().Instantiate(miniPlayer, &root->gameObject());
        // Hidden until a refresh has given it a position and colour.
        marker.SetActive(false);
        markers_[i] = &marker;
    }
}

void MiniMapCtrl::SizeArena(const GameManager& gm) const {
    engine::RectTransform* arena = arenaRect.Get();
    if (!arena)
        return;
    const glm::vec2 lo{gm.areaRangeX.x, gm.areaRangeY.x};
    const glm::vec2 hi{gm.areaRangeX.y, gm.areaRangeY.y};
    // Bounds that are not symmetric shift the rectangle: -10 to 6 gives a centre of -2 and a size
    // of 16, both times the scale. Crossed bounds are cut to size 0.
    arena->SetAnchoredPosition((lo + hi) * 0.5f * rat);
    arena->sizeDelta = glm::max(hi - lo, glm::vec2(0.0f)) * rat;
}

void MiniMapCtrl::UpdateMiniPlayer() {
    GameManager* gm = GameManager::instance();
    if (!gm || gm->playerList.empty() || gm->currentGameState() == GameManager::GameState::Menu) {
        // Leaving here keeps aliveCount at its last value.
        CancelInvoke(kUpdateName);
        return;
    }
    MakeMarkers(*gm);
    int alive = 0;
    for (std::size_t i = 0; i < markers_.size(); ++i) {
        engine::GameObject* marker = markers_[i].Get();
        if (!marker)
            continue;
        // The marker list never shrinks, so it can be longer than the roster and the index must be
        // checked.
        const PlayerController* member = i < gm->playerList.size() ? gm->playerList[i].Get() : nullptr;
        if (!member) {
            // A member that no longer exists has nothing to show.
            marker->SetActive(false);
            continue;
        }
        if (auto* rt = marker->GetComponent<engine::RectTransform>())
            rt->SetAnchoredPosition(glm::vec2(member->transform().localPosition()) * rat);
        if (auto* image = marker->GetComponent<engine::Image>())
            image->color = member->currentColor;
        const bool active = member->gameObject().activeInHierarchy();
        marker->SetActive(active);
        if (marker->childCount() > 0)
            marker->GetChild(0)->SetActive(member->playerType == PlayerController::PlayerType::Player);
        if (active)
            ++alive;
    }
    gm->aliveCount = alive;
    SizeArena(*gm);
}
