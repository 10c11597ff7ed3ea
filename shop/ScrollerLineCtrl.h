#pragma once
// ScrollerLineCtrl: the snapping card list. It sits on the content of a horizontal scroll view and
// lays its child cards out from the centre outwards (card 0 in the middle, then one to the right,
// one to the left, ...), `offsetOfChildX` apart. Every frame each card is scaled by how far it is
// from the middle (0.5 ^ (distance / 800)), drawn in that order, and every card but the front one
// (`curMaxIdx`) is dimmed. After a drag the list snaps to the nearest card, and the arrow steps move
// it one card; both tween for `snapSeconds` and then raise OnIdxChange with the front card.
// The list only ever rests on a card: steps and drags stop at the outermost cards.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <utility>
#include <vector>

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

class ScrollerLineCtrl : public engine::Component {
  public:
    /// The distance (canvas units) at which a card is drawn at half size.
    static constexpr float kHalfScaleDistance = 800.0f;

    engine::Event<int> OnIdxChange;
    bool isUpdate = true;
    bool isAutoSetX = true;
    int offsetOfChildX = 270;
    float snapSeconds = 0.3f;
    /// Card canvases draw at this order plus their own (0..10), above the panel they sit on.
    int sortingBase = 0;
    std::vector<engine::WeakRef<engine::Canvas>> childsCanvas;
    std::vector<engine::WeakRef<engine::GameObject>> childsMask;
    float offsetX = 0.0f;
    int maxIdx = 0;
    int minIdx = 0;
    int curIdx = 0;
    int curMaxIdx = 0;
    int ltId = 0;
    int ltIdButtonCtlr = 0;

    int CurSortIdx() const { return curMaxIdx; }
    int CardCount() const { return static_cast<int>(cards_.size()); }
    engine::GameObject* Card(int index) const;

    /// Lays the child cards out (once; the shop may ask before this component's Start).
    void SetChild();
    /// Scales, orders and dims the cards for where the list is now.
    void UpdateScales();
    /// Snaps the list to the card nearest the middle.
    void AutoLayoutX();
    /// One card along: `isRight` moves the list right, bringing the card on the left to the middle.
    void BtnController(bool isRight);
    /// Stops a running snap or step.
    void CancelMoves();

    /// The list's local x, and setting it (kept between the outermost cards).
    float ListX() const;
    void SetListX(float x);

    /// The step a list resting at local x `x` snaps to, before the range is applied: halves of the
    /// spacing round away from the middle (140 -> 1, 100 -> 0, -140 -> -1 at 270).
    static int SnapStep(float x, int offset);
    /// The steps that rest on a card: {minIdx, maxIdx} for `count` cards laid out from the middle.
    static std::pair<int, int> StepRange(int count);

    void Start() override { SetChild(); }
    void LateUpdate() override;

  private:
    void MoveTo(int step, int& tweenId);

    std::vector<engine::WeakRef<engine::GameObject>> cards_;
    bool laidOut_ = false;
};
