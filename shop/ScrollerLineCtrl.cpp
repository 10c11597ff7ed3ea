/*
 * Lays the child cards out around the centre, slides the whole list to bring one forward, and
 * scales and sorts the cards by their distance from the parent's x. Two numbers must be kept
 * apart: curIdx is the list's step and curMaxIdx is the index of the front card. Drags change x
 * directly and then snap through AutoLayoutX, while buttons go through BtnController; both end in
 * MoveTo, which reports the front card once the move is done. SetChild must run first, as it fills
 * the arrays and the step range.
 */
#include "shop/ScrollerLineCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

float LineCanvasX(const engine::GameObject& object) {
    return engine::RectTransform::FrameOf(object).origin.x;
}

}  // namespace

engine::GameObject* ScrollerLineCtrl::Card(int index) const {
    if (index < 0 || index >= CardCount())
        return nullptr;
    return cards_[static_cast<std::size_t>(index)].Get();
}

std::pair<int, int> ScrollerLineCtrl::StepRange(int count) {
    if (count <= 0)
        return {0, 0};
    // Odd cards go right (the list moves left to reach them), even cards after the first go left.
    return {-(count / 2), (count - 1) / 2};
}

int ScrollerLineCtrl::SnapStep(float x, int offset) {
    const int half = std::max(1, offset / 2);
    // Counts half spacings and rounds an odd count away from zero. With a spacing of 200, x = 130
    // gives k = 1, then 2, so step 1; x = 90 gives 0, and x = -130 gives step -1.
    int k = static_cast<int>(x) / half;
    if (k % 2 != 0)
        k += k > 0 ? 1 : -1;
    return k / 2;
}

void ScrollerLineCtrl::SetChild() {
    // The layout is done once; children added later are not picked up.
    if (laidOut_)
        return;
    laidOut_ = true;
    cards_.clear();
    childsCanvas.clear();
    childsMask.clear();
    if (const engine::GameObject* parent = gameObject().parent())
        offsetX = LineCanvasX(*parent);
    float lastX = 0.0f;
    float lastWidth = 0.0f;
    int slot = 0;
    for (engine::GameObject* child : gameObject().children()) {
        const int i = CardCount();
        // Indices 0 to 4 take slots 0, 1, -1, 2 and -2, so the first card is in the middle and the
        // rest alternate right and left.
        slot = i % 2 == 1 ? (i + 1) / 2 : -(i / 2);
        lastX = static_cast<float>(slot * offsetOfChildX);
        if (auto* rt = child->GetComponent<engine::RectTransform>()) {
            rt->SetAnchoredPosition({lastX, rt->anchoredPosition().y});
            lastWidth = rt->size().x;
        }
        cards_.emplace_back(child);
        childsCanvas.emplace_back(child->GetComponent<engine::Canvas>());
        const std::vector<engine::GameObject*> parts = child->children();
        // The last child of a card serves as its mask. An empty entry is still added to keep the
        // three arrays on the same index.
        childsMask.emplace_back(parts.empty() ? nullptr : parts.back());
    }
    const auto [low, high] = StepRange(CardCount());
    minIdx = low;
    maxIdx = high;
    curIdx = std::clamp(curIdx, minIdx, maxIdx);
    if (auto* rt = gameObject().GetComponent<engine::RectTransform>())
        rt->SetSize({2.0f * std::abs(lastX) + lastWidth, 100.0f});
    SetListX(ListX());
    UpdateScales();
}

void ScrollerLineCtrl::LateUpdate() {
    if (isUpdate && !cards_.empty())
        UpdateScales();
}

void ScrollerLineCtrl::UpdateScales() {
    if (const engine::GameObject* parent = gameObject().parent())
        offsetX = LineCanvasX(*parent);
    int front = -1;
    int frontOrder = 0;
    for (int i = 0; i < CardCount(); ++i) {
        engine::GameObject* card = Card(i);
        if (!card)
            continue;
        const float d = std::abs(LineCanvasX(*card) - offsetX);
        // The scale halves with each kHalfScaleDistance: 1 at the centre, 0.5 at one distance,
        // 0.25 at two. These give orders 10, 5 and 2, so nearer cards are drawn on top.
        const float c = std::pow(0.5f, d / kHalfScaleDistance);
        card->transform().SetLocalScale({c, c, c});
        const int order = static_cast<int>(std::floor(10.0f * c));
        if (engine::Canvas* canvas = childsCanvas[static_cast<std::size_t>(i)].Get())
            canvas->sortingOrder = sortingBase + order;
        // On equal orders the lower index wins. If no card reaches order 1, the previous front
        // card stays.
        if (order >= 1 && order > frontOrder) {
            frontOrder = order;
            front = i;
        }
    }
    if (front >= 0)
        curMaxIdx = front;
    for (int i = 0; i < CardCount(); ++i) {
        if (engine::GameObject* mask = childsMask[static_cast<std::size_t>(i)].Get())
            mask->SetActive(i != curMaxIdx);
    }
}

float ScrollerLineCtrl::ListX() const {
    if (const auto* rt = gameObject().GetComponent<engine::RectTransform>())
        return rt->anchoredPosition().x;
    return gameObject().transform().localPosition().x;
}

void ScrollerLineCtrl::SetListX(float x) {
    const float low = static_cast<float>(minIdx * offsetOfChildX);
    const float high = static_cast<float>(maxIdx * offsetOfChildX);
    // std::clamp needs low <= high, so the card spacing must not be negative.
    x = std::clamp(x, low, high);
    if (auto* rt = gameObject().GetComponent<engine::RectTransform>())
        rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
}

void ScrollerLineCtrl::CancelMoves() {
    engine::TweenManager& tweens = scene().tweens();
    tweens.Cancel(ltId);
    tweens.Cancel(ltIdButtonCtlr);
    ltId = 0;
    ltIdButtonCtlr = 0;
}

void ScrollerLineCtrl::AutoLayoutX() {
    if (!isAutoSetX)
        return;
    scene().tweens().Cancel(ltId);
    curIdx = std::clamp(SnapStep(ListX(), offsetOfChildX), minIdx, maxIdx);
    MoveTo(curIdx, ltId);
}

void ScrollerLineCtrl::BtnController(bool isRight) {
    if (isRight ? curIdx >= maxIdx : curIdx <= minIdx)
        return;
    // The step changes at once, not when the move ends, so quick presses add up. Step 1 moves the
    // list right and brings slot -1, card 2, to the front.
    curIdx += isRight ? 1 : -1;
    // Ends both kinds of move, so two tweens never write the list's x together.
    CancelMoves();
    MoveTo(curIdx, ltIdButtonCtlr);
}

void ScrollerLineCtrl::MoveTo(int step, int& tweenId) {
    const float from = ListX();
    const float to = static_cast<float>(step * offsetOfChildX);
    const engine::WeakRef<ScrollerLineCtrl> self = this;
    auto finish = [self] {
        if (ScrollerLineCtrl* line = self.Get()) {
            // The front card is worked out again at the final position before it is reported;
            // otherwise listeners could get the one from an earlier frame.
            line->UpdateScales();
            line->OnIdxChange(line->curMaxIdx);
        }
    };
    // With no duration the list jumps and reports before MoveTo returns.
    if (snapSeconds <= 0.0f) {
        SetListX(to);
        finish();
        return;
    }
    // Real time: the menu moves while the game clock is paused.
    tweenId = scene()
                  .tweens()
                  .Value(&gameObject(), from, to, snapSeconds)
                  .SetIgnoreTimeScale(true)
                  .SetEase(engine::Ease::OutQuad)
                  .OnUpdate([self](float x) {
                      if (ScrollerLineCtrl* line = self.Get())
                          line->SetListX(x);
                  })
                  .OnComplete(finish)
                  .id();
}
