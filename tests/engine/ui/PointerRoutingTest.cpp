// Pointer presses routed through overlapping panels to the topmost target that accepts them, and
// drags and releases following the press.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::PointerPhase;
using uitest::PointerRecorder;

class PointerRoutingTest : public uitest::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Two overlapping panels on one canvas, plus a higher canvas over part of them:
        //   lower  [-300, 100] x [-200, 200]   (button)
        //   upper  [-100, 300] x [-200, 200]   (button, later sibling: on top)
        //   overlay canvas panel [200, 400] x [-100, 100]
        lower = &Panel(canvas->gameObject(), "Lower", {-100, 0}, {400, 400});
        upper = &Panel(canvas->gameObject(), "Upper", {100, 0}, {400, 400});
        ButtonOn(*lower, lowerClicks);
        ButtonOn(*upper, upperClicks);
        // Order 5 places this canvas above the first one. Its panel has a graphic but no button,
        // so it stops a press without adding to either count.
        overlayCanvas = &engine::Canvas::Create(*scene, "Overlay", 5);
        overlay = &Panel(overlayCanvas->gameObject(), "OverlayPanel", {300, 0}, {200, 200});
    }

    engine::Image* lower = nullptr;
    engine::Image* upper = nullptr;
    engine::Canvas* overlayCanvas = nullptr;
    engine::Image* overlay = nullptr;
    // GoogleTest builds a new fixture object for each test, so the counts start at zero every
    // time.
    int lowerClicks = 0;
    int upperClicks = 0;
};

TEST_F(PointerRoutingTest, ThePressGoesToTheTopmostTargetUnderThePointer) {
    struct Case {
        const char* name;
        glm::vec2 at;
        int lower, upper;
        bool overUi;
    };
    // The point (0, 0) lies in both button panels, and (250, 0) in the upper panel and the
    // overlay. The latter must count as over the UI although no button is clicked.
    const Case cases[] = {
        {"lower only", {-250, 0}, 1, 0, true},     {"overlap: later sibling on top", {0, 0}, 0, 1, true},
        {"upper only", {150, 150}, 0, 1, true},    {"higher canvas swallows the press", {250, 0}, 0, 0, true},
        {"nothing there", {-450, 0}, 0, 0, false},
    };
    for (const Case& c : cases) {
        lowerClicks = upperClicks = 0;
        EXPECT_EQ(ui->IsPointerOverUi(Screen(c.at)), c.overUi) << c.name;
        Click(c.at);
        EXPECT_EQ(lowerClicks, c.lower) << c.name;
        EXPECT_EQ(upperClicks, c.upper) << c.name;
    }
}

TEST_F(PointerRoutingTest, CanvasOrderNotCreationOrderDecidesWhichCanvasIsOnTop) {
    // At (250, 0) the upper panel and the overlay overlap, so the order of the canvases alone
    // decides who gets the press.
    overlayCanvas->sortingOrder = -1;
    Click({250, 0});
    EXPECT_EQ(upperClicks, 1) << "the overlay canvas now lies beneath";
    // Puts the overlay back on top, so that the next click tests the disabled image and not the
    // order.
    overlayCanvas->sortingOrder = 5;
    overlay->SetEnabled(false);
    Click({250, 0});
    EXPECT_EQ(upperClicks, 2) << "a disabled image catches nothing";
}

TEST_F(PointerRoutingTest, CanvasGroupsLetPressesThroughOrMakeWidgetsDecline) {
    auto& group = upper->gameObject().AddComponent<engine::CanvasGroup>();
    // Turning off blocking removes the group's graphics from the search for a hit. Turning off
    // `interactable`, further down, keeps the hit but makes the button refuse it, so the press
    // climbs to its ancestors and not to the panel beneath.
    group.blocksRaycasts = false;
    Click({0, 0});
    EXPECT_EQ(lowerClicks, 1) << "a non-blocking group lets the press reach the panel beneath";
    EXPECT_EQ(upperClicks, 0);

    group.blocksRaycasts = true;
    group.interactable = false;
    // Added after the first click, so its log holds the second click alone.
    auto& parentHandler = canvas->gameObject().AddComponent<PointerRecorder>();
    Click({0, 0});
    EXPECT_EQ(upperClicks, 0) << "a non-interactable button declines";
    EXPECT_EQ(lowerClicks, 1) << "but its graphic still blocks what lies beneath";
    EXPECT_EQ(parentHandler.events, (std::vector<std::string>{"down", "up-over"}))
        << "the press goes up to an ancestor";
}

TEST_F(PointerRoutingTest, DragAndReleaseFollowThePressWhereverThePointerGoes) {
    auto& recorder = upper->gameObject().AddComponent<PointerRecorder>();
    // With its button off, the panel leaves the press to the recorder on the same object.
    upper->gameObject().GetComponent<engine::Button>()->SetEnabled(false);
    // The pointer leaves the upper panel at x = -100 and ends over the lower one, yet the moves
    // and the release still go to the recorder, which notes that the release came elsewhere.
    Drag({150, 0}, {-250, 0}, 4);
    ASSERT_EQ(recorder.events, (std::vector<std::string>{"down", "drag", "drag", "drag", "drag", "up-away"}));
    EXPECT_EQ(lowerClicks, 0) << "the release over another button does not click it";
    const auto& last = recorder.data.back();
    EXPECT_EQ(last.pressPosition, Screen({150, 0}));
    EXPECT_TRUE(last.dragging);
    // Deltas are in screen pixels, hence `kScale`: a lost or repeated move would make the sum
    // differ from -400 units times the scale.
    float travelled = 0;
    for (const auto& d : recorder.data)
        travelled += d.delta.x;
    EXPECT_NEAR(travelled, (-250 - 150) * kScale, 1e-3) << "deltas add up to the whole drag";
}

TEST_F(PointerRoutingTest, AButtonClicksOnlyWhenReleasedOverItself) {
    engine::Button* button = upper->gameObject().GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    // The button keeps the press while the pointer is away; a release outside it ends the press
    // without a click.
    Pointer(PointerPhase::Down, {150, 0});
    EXPECT_TRUE(button->isPressed());
    Pointer(PointerPhase::Move, {-250, 0});
    Pointer(PointerPhase::Up, {-250, 0});
    EXPECT_EQ(upperClicks, 0);
    EXPECT_FALSE(button->isPressed());
    Pointer(PointerPhase::Down, {150, 0});
    Pointer(PointerPhase::Move, {-250, 0});
    // Where the pointer was in between does not matter; only the place of the release decides.
    Pointer(PointerPhase::Move, {160, 10});
    Pointer(PointerPhase::Up, {160, 10});
    EXPECT_EQ(upperClicks, 1) << "coming back before the release still clicks";
}

TEST_F(PointerRoutingTest, EachPointerIsRoutedOnItsOwn) {
    auto& left = lower->gameObject().AddComponent<PointerRecorder>();
    auto& right = overlay->gameObject().AddComponent<PointerRecorder>();
    lower->gameObject().GetComponent<engine::Button>()->SetEnabled(false);
    // The two presses overlap in time and the second ends first, so state shared between pointers
    // would show up as events missing from a log or added to the wrong one.
    Pointer(PointerPhase::Down, {-250, 0}, 1);
    Pointer(PointerPhase::Down, {300, 0}, 2);
    Pointer(PointerPhase::Move, {-240, 10}, 1);
    Pointer(PointerPhase::Move, {310, 10}, 2);
    Pointer(PointerPhase::Up, {310, 10}, 2);
    Pointer(PointerPhase::Up, {-240, 10}, 1);
    EXPECT_EQ(left.events, (std::vector<std::string>{"down", "drag", "up-over"}));
    EXPECT_EQ(right.events, (std::vector<std::string>{"down", "drag", "up-over"}));
    EXPECT_EQ(left.data[0].pointerId, 1);
    EXPECT_EQ(right.data[0].pointerId, 2);
}

TEST_F(PointerRoutingTest, APressWhoseTargetIsDestroyedEndsQuietly) {
    auto& recorder = upper->gameObject().AddComponent<PointerRecorder>();
    upper->gameObject().GetComponent<engine::Button>()->SetEnabled(false);
    Pointer(PointerPhase::Down, {150, 0});
    // Destroys the target in mid-press, and the recorder with it, so `recorder` must not be read
    // after this. The move and release that follow have no live target to reach.
    scene->Destroy(upper->gameObject());
    Step(1);
    Pointer(PointerPhase::Move, {100, 0});
    Pointer(PointerPhase::Up, {100, 0});
    // A fresh press on the lower panel shows that the broken-off one left routing in working
    // order.
    Click({-250, 0});
    EXPECT_EQ(lowerClicks, 1);
    (void)recorder;
}

TEST_F(PointerRoutingTest, MasksHideTheirChildrenFromPressesOutsideThem) {
    // The mask spans x from -200 to 200 while its child reaches from -500 to 500, so x = 100 is
    // inside both and x = 400 inside the child alone.
    engine::Image& viewport = Panel(canvas->gameObject(), "Viewport", {0, -600}, {400, 200});
    viewport.gameObject().AddComponent<engine::RectMask2D>();
    int clicks = 0;
    ButtonOn(Panel(viewport.gameObject(), "Wide", {0, 0}, {1000, 100}), clicks);
    Click({100, -600});
    EXPECT_EQ(clicks, 1);
    Click({400, -600});
    EXPECT_EQ(clicks, 1) << "the part of the child outside the mask is not there";
    EXPECT_FALSE(ui->IsPointerOverUi(Screen({400, -600})));
}

TEST_F(PointerRoutingTest, ADragThatStartsOnAButtonInAScrollViewScrollsInstead) {
    engine::Image& view = Panel(canvas->gameObject(), "Scroll", {0, -600}, {400, 200});
    view.gameObject().AddComponent<engine::RectMask2D>();
    auto& scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    // Content of 1200 units in a view of 400, held by its left edge, leaves room to scroll left.
    engine::RectTransform& content = Node(view.gameObject(), "Content", {0, 0}, {1200, 200}, {0, 0.5f});
    content.pivot = {0, 0.5f};
    scroll.content = &content;
    int clicks = 0;
    // The card's centre is 100 from the content's left edge, which starts at -200, so it lies at x
    // = -100, where the drag begins.
    engine::RectTransform& cardRect = Node(content.gameObject(), "Card", {100, 0}, {150, 150}, {0, 0.5f});
    engine::Button& card = ButtonOn(cardRect.gameObject().AddComponent<engine::Image>(), clicks);
    ui->Prepare();
    const float start = content.canvasRect().min.x;

    // Makes sure the press starts on the card, not on the scroll view's own image.
    ASSERT_EQ(ui->Raycast(Screen({-100, -600})), cardRect.gameObject().GetComponent<engine::Graphic>());
    Drag({-100, -600}, {-160, -600}, 3);  // 60 units = 15 px, past the 12 px threshold
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(card.isPressed());
    // The distance covered before the threshold was passed counts as well, so the content ends up
    // a full 60 units over.
    EXPECT_NEAR(content.canvasRect().min.x, start - 60, 1e-3) << "the whole drag moved the content";

    // The card moved along with the content, so its centre is now at -160.
    Click({-100 - 60, -600});
    EXPECT_EQ(clicks, 1) << "a tap still clicks";
    // 5 units are 1.25 px, well below 12 px, so the button keeps the press and clicks.
    Drag({-160, -600}, {-155, -600}, 2);
    EXPECT_EQ(clicks, 2) << "a wobble under the threshold is still a tap";
}

}  // namespace
