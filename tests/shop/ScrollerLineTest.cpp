// The snapping card list: where it may rest, how it snaps after a drag, how the arrows step it, and
// which card is in front.

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shop/CustomScrollerToLineCtrl.h"
#include "shop/ScrollerLineCtrl.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Builds a card list by hand, drives ScrollerLineCtrl directly and lets simulated time run before
// reading where the list rests. At rest the list's x is 270 * curIdx, so step s puts the card
// lying at -270 * s in the middle: step 1 shows card 2, step -1 shows card 1. MakeList records
// index events in raised, which tells a finished move from a cancelled one. Tests that loop over
// cases tear the scene down and set it up again around each list.
class ScrollerLineTest : public testsupport::SceneFixture {
  protected:
    // A viewport with `count` cards, each with its own canvas and a dimming overlay as last child.
    ScrollerLineCtrl& MakeList(int count) {
        engine::Canvas& canvas = engine::Canvas::Create(*scene, "ui");
        engine::RectTransform& view = engine::RectTransform::Create(*scene, "viewport", &canvas.gameObject());
        view.sizeDelta = {1080.0f, 500.0f};
        engine::RectTransform& list = engine::RectTransform::Create(*scene, "list", &view.gameObject());
        for (int i = 0; i < count; ++i) {
            engine::RectTransform& card =
                engine::RectTransform::Create(*scene, "card" + std::to_string(i), &list.gameObject());
            card.sizeDelta = {250.0f, 430.0f};
            card.gameObject().AddComponent<engine::Canvas>().overrideSorting = true;
            engine::RectTransform::Create(*scene, "mask", &card.gameObject());
        }
        auto& line = list.gameObject().AddComponent<ScrollerLineCtrl>();
        line.OnIdxChange.Subscribe([this](int index) { raised.push_back(index); });
        // The scroller sits on the viewport, not on the list, so later tests reach it through the
        // list's parent.
        auto& scroller = view.gameObject().AddComponent<CustomScrollerToLineCtrl>();
        scroller.content = &list;
        // The components get one frame with all the cards in place, since minIdx and maxIdx are
        // read straight after this returns.
        Step(1);
        return line;
    }
    std::vector<int> raised;
};

TEST_F(ScrollerLineTest, TheCardsSpreadFromTheMiddleAndTheStepsStopAtTheOutermostCards) {
    struct Case {
        int cards;
        int minStep;
        int maxStep;
    };
    // Four cards lie at 0, 270, -270 and 540, so the range is lopsided: step -2 centres 540 and
    // step 1 centres -270.
    for (const Case& c : {Case{1, 0, 0}, Case{4, -2, 1}, Case{5, -2, 2}}) {
        SCOPED_TRACE(c.cards);
        SetUp();
        ScrollerLineCtrl& line = MakeList(c.cards);
        EXPECT_EQ(line.minIdx, c.minStep);
        EXPECT_EQ(line.maxIdx, c.maxStep);
        // Eight presses exceed the widest range here, so the list has to stop at its limit.
        for (int i = 0; i < 8; ++i)
            line.BtnController(true);
        StepSeconds(0.5);
        EXPECT_EQ(line.curIdx, c.maxStep);
        EXPECT_FLOAT_EQ(line.ListX(), static_cast<float>(c.maxStep * 270));
        // Resting on the outermost card on the left, which is a real card.
        EXPECT_GE(line.curMaxIdx, 0);
        EXPECT_EQ(line.Card(line.curMaxIdx)->GetComponent<engine::RectTransform>()->anchoredPosition().x,
                  static_cast<float>(-c.maxStep * 270));
        for (int i = 0; i < 8; ++i)
            line.BtnController(false);
        StepSeconds(0.5);
        EXPECT_EQ(line.curIdx, c.minStep);
        TearDown();
    }
    // gtest calls TearDown again after the body, so it is left a live scene to take down.
    SetUp();
}

TEST_F(ScrollerLineTest, CardsAlternateRightAndLeftOfTheMiddle) {
    ScrollerLineCtrl& line = MakeList(5);
    const float expected[] = {0.0f, 270.0f, -270.0f, 540.0f, -540.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(line.Card(i)->GetComponent<engine::RectTransform>()->anchoredPosition().x,
                        expected[i]);
}

TEST_F(ScrollerLineTest, ADraggedListSnapsToTheNearestCardAndNamesItWhenItArrives) {
    struct Case {
        float x;
        int step;
        int front;  // the card that rests in the middle
    };
    // 140 / 270 is about 0.52 and goes to step 1, while -134 / 270 is about -0.496 and falls back
    // to 0. 2000 lies beyond seven steps and is held at 2, the last step for five cards.
    for (const Case& c : {Case{140.0f, 1, 2}, Case{100.0f, 0, 0}, Case{-140.0f, -1, 1}, Case{-134.0f, 0, 0},
                          Case{-420.0f, -2, 3}, Case{2000.0f, 2, 4}}) {
        SCOPED_TRACE(c.x);
        SetUp();
        raised.clear();
        ScrollerLineCtrl& line = MakeList(5);
        line.SetListX(c.x);
        line.AutoLayoutX();
        Step(5);
        EXPECT_TRUE(raised.empty()) << "raised only when the snap ends";
        StepSeconds(0.4);
        EXPECT_EQ(line.curIdx, c.step);
        EXPECT_FLOAT_EQ(line.ListX(), static_cast<float>(c.step * 270));
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_EQ(raised.front(), c.front);
        EXPECT_EQ(line.CurSortIdx(), c.front);
        TearDown();
    }
    SetUp();
}

TEST_F(ScrollerLineTest, SnapStepRoundsHalvesAwayFromTheMiddle) {
    EXPECT_EQ(ScrollerLineCtrl::SnapStep(140.0f, 270), 1);
    EXPECT_EQ(ScrollerLineCtrl::SnapStep(100.0f, 270), 0);
    EXPECT_EQ(ScrollerLineCtrl::SnapStep(-140.0f, 270), -1);
    EXPECT_EQ(ScrollerLineCtrl::SnapStep(540.0f, 270), 2);
    // The result equals that of a spacing of 2: 3 / 2 = 1.5, rounded up to 2.
    EXPECT_EQ(ScrollerLineCtrl::SnapStep(3.0f, 1), 2) << "a spacing below 2 does not divide by zero";
}

TEST_F(ScrollerLineTest, TheFrontCardIsWholeAndLitTheOthersSmallerDimmedAndDrawnBelow) {
    ScrollerLineCtrl& line = MakeList(5);
    Step(1);
    EXPECT_EQ(line.curMaxIdx, 0);
    const float mid = line.Card(0)->transform().localScale().x;
    const float near = line.Card(1)->transform().localScale().x;
    const float far = line.Card(3)->transform().localScale().x;
    EXPECT_FLOAT_EQ(mid, 1.0f);
    // The scale halves for each 800 units from the middle, so a neighbour at 270 is drawn at about
    // 0.79.
    EXPECT_NEAR(near, std::pow(0.5f, 270.0f / 800.0f), 1e-4f);
    EXPECT_LT(far, near);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(line.childsMask[static_cast<std::size_t>(i)].Get()->activeSelf(), i != 0) << i;
        if (i != 0) {
            EXPECT_LT(line.childsCanvas[static_cast<std::size_t>(i)].Get()->sortingOrder,
                      line.childsCanvas[0].Get()->sortingOrder);
        }
    }
    line.SetListX(270.0f);
    Step(1);
    EXPECT_EQ(line.curMaxIdx, 2) << "the card left of the middle came in";
    EXPECT_FALSE(line.childsMask[2].Get()->activeSelf());
    EXPECT_TRUE(line.childsMask[0].Get()->activeSelf());
}

TEST_F(ScrollerLineTest, AStepCancelsARunningSnapAndAPressStopsBoth) {
    ScrollerLineCtrl& line = MakeList(5);
    line.SetListX(140.0f);
    line.AutoLayoutX();
    Step(3);
    // The snap has already set its target, step 1, so this press counts from there and not from
    // where the list is. Three frames must be too few for the snap to end, or it would raise an
    // index of its own.
    line.BtnController(false);  // from step 1 back to 0
    StepSeconds(0.5);
    EXPECT_EQ(line.curIdx, 0);
    EXPECT_FLOAT_EQ(line.ListX(), 0.0f);
    EXPECT_EQ(raised.size(), 1u) << "the cancelled snap raised nothing";

    line.BtnController(true);
    Step(3);
    auto* scroller = line.gameObject().parent()->GetComponent<CustomScrollerToLineCtrl>();
    ASSERT_TRUE(scroller->OnPointerDown({}));
    const float held = line.ListX();
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(line.ListX(), held) << "a pressed list is not moved under the pointer";
    scroller->OnPointerUp({});
    StepSeconds(0.5);
    // How far three frames carried the list is not fixed here, so the expected rest is worked out
    // from the held position.
    EXPECT_FLOAT_EQ(line.ListX(), static_cast<float>(270 * ScrollerLineCtrl::SnapStep(held, 270)));
}

TEST_F(ScrollerLineTest, TheWheelStepsOneCardPerTurnAndNotWhileTheListIsHeld) {
    engine::Input input;
    ScrollerLineCtrl& line = MakeList(5);
    auto wheel = [&](int y) {
        input.BeginFrame();
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        input.HandleEvent(e);
        Step(1);
        // Starting a new input frame before the wait keeps the same wheel turn from being read
        // again in the frames that follow.
        input.BeginFrame();
        StepSeconds(0.4);
    };
    wheel(-1);  // towards the user: the card on the left comes in
    EXPECT_EQ(line.curIdx, 1);
    wheel(1);
    wheel(1);
    EXPECT_EQ(line.curIdx, -1);
    auto* scroller = line.gameObject().parent()->GetComponent<CustomScrollerToLineCtrl>();
    ASSERT_TRUE(scroller->OnPointerDown({}));
    // Step -2 is still within range for five cards, so only the hold can explain the index staying
    // at -1.
    wheel(1);
    EXPECT_EQ(line.curIdx, -1) << "a held list ignores the wheel";
}

}  // namespace
