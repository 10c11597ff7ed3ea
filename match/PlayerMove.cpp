/*
 * Collects the wall areas a character has entered and, late in each frame, corrects its position
 * against them and then against the arena bounds. Trigger enter and exit maintain two parallel
 * lists, where the same index in walls and rects means the same wall, so both must change
 * together. LateUpdate feeds the rectangles to PushOut and clamps the result with the margin that
 * Awake computed. A bot that collides with a wall or is stopped by the bounds is also told to pick
 * a new position through its BotBrain.
 */
#include "match/PlayerMove.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "match/BotBrain.h"
#include "match/GameManager.h"
#include "match/PlayerController.h"

#include <algorithm>

namespace {

constexpr const char* kWallTag = "wall_area";

void TurnBotAround(engine::GameObject& character) {
    auto* player = character.GetComponent<PlayerController>();
    if (!player || player->playerType != PlayerController::PlayerType::AI)
        return;
    if (BotBrain* ai = player->aiController.Get())
        ai->ChangePositionFirst();
}

}  // namespace

// A circle takes precedence over a box when both exist. A circle of radius 1 gives a margin of
// (3.55, 3.65); with neither collider only the fixed part remains.
void PlayerMove::Awake() {
    glm::vec2 box{0.0f};
    if (auto* circle = gameObject().GetComponent<engine::CircleCollider2D>()) {
        box = glm::vec2(circle->radius() * 2.0f);
    } else if (auto* square = gameObject().GetComponent<engine::BoxCollider2D>()) {
        box = square->size();
    }
    offsetArea = box + glm::vec2(1.55f, 1.65f);
}

void PlayerMove::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.gameObject().CompareTag(kWallTag))
        return;
    const glm::vec3 at = other.transform().localPosition();
    // A trigger that is not a box keeps size zero, yet PushOut still grows it to a square as wide
    // as the body.
    glm::vec2 size{0.0f};
    if (auto* box = dynamic_cast<engine::BoxCollider2D*>(&other))
        size = box->size();
    walls.insert(walls.begin(), engine::WeakRef<engine::Collider2D>(&other));
    rects.insert(rects.begin(), WallRect{at.x, at.y, size.x, size.y});
    // Makes the next LateUpdate run even if the character has not moved since the last one.
    bEnterWalls = true;
}

void PlayerMove::OnTriggerExit2D(engine::Collider2D& other) {
    // No tag check is needed: a collider that is not listed matches nothing and changes nothing.
    for (std::size_t i = 0; i < walls.size(); ++i) {
        if (walls[i].Get() != &other)
            continue;
        walls.erase(walls.begin() + static_cast<std::ptrdiff_t>(i));
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void PlayerMove::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag(kWallTag))
        TurnBotAround(gameObject());
}

// The rectangle is centred on (x, y) and grown by the body's width, so the body can be treated as
// a point. For a 4 by 2 wall at the origin with s = 1, the edges are ±2.5 and ±1.5; the point (-2,
// 0) is 0.5 from the left edge, its nearest, and moves to (-2.5, 0).
bool PlayerMove::PushOut(const WallRect& r, float s, glm::vec2& p) {
    const float left = r.x - (s + r.width) / 2.0f;
    const float right = left + s + r.width;
    const float bottom = r.y - (s + r.height) / 2.0f;
    const float top = bottom + s + r.height;
    const float dL = p.x - left, dR = right - p.x, dB = p.y - bottom, dT = top - p.y;
    // A point exactly on an edge counts as outside, so one already pushed there is not pushed
    // again.
    if (dL <= 0 || dR <= 0 || dB <= 0 || dT <= 0)
        return false;
    if (dL < dB && dL < dR) {
        if (dT > dL) {
            p.x = left;
        } else {
            p.y = top;
        }
    } else if (dB <= dR) {
        p.y = dB < dT ? bottom : top;
    } else if (dT <= dR) {
        p.y = top;
    } else {
        p.x = right;
    }
    return true;
}

void PlayerMove::LateUpdate() {
    glm::vec3 pos = transform().position();
    // lastPos holds the corrected position, so a character at rest skips the work.
    if (pos == lastPos && !bEnterWalls)
        return;
    bEnterWalls = false;
    glm::vec2 p{pos.x, pos.y};
    // The rectangles grow by the body's current width.
    const auto* player = gameObject().GetComponent<PlayerController>();
    const float width = player ? player->currentPlayerSize * 2.0f * player->settings().bodyRadius : 1.0f;
    // Slightly less than the width, so a body pushed to an edge still overlaps the wall by 0.005.
    const float s = width - 0.01f;
    // Oldest first: the list holds the newest at the front.
    for (auto it = rects.rbegin(); it != rects.rend(); ++it)
        PushOut(*it, s, p);
    // Clamping comes after the walls, so the bounds have the last word. With a range of -20 to 20
    // and a margin of 3.55, x stays within ±16.45. The arena must be at least twice the margin
    // across, since std::clamp needs low <= high.
    if (GameManager* gm = GameManager::instance()) {
        const glm::vec2 clamped{
            std::clamp(p.x, gm->areaRangeX.x + offsetArea.x, gm->areaRangeX.y - offsetArea.x),
            std::clamp(p.y, gm->areaRangeY.x + offsetArea.y, gm->areaRangeY.y - offsetArea.y)};
        if (clamped != p)
            TurnBotAround(gameObject());
        p = clamped;
    }
    pos.x = p.x;
    pos.y = p.y;
    if (pos != transform().position())
        transform().SetPosition(pos);
    lastPos = pos;
}
