// Canvas scaling in portrait and landscape windows, rect transform geometry and the vertical list.
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Canvas;
using engine::RectTransform;
using engine::UiRect;

class CanvasLayoutTest : public uitest::UiFixture {};

TEST_F(CanvasLayoutTest, TheReferenceRectFitsEveryWindowShape) {
    struct Case {
        glm::vec2 screen;
        float scale;
    };
    // The expected scale is the smaller of the width and height ratios to 1080 x 1920. For 1280 x
    // 720 these are 1.185 and 0.375, so 0.375 wins.
    const Case cases[] = {
        {{1080, 1920}, 1.0f},           {{540, 960}, 0.5f},    {{720, 1280}, 2.0f / 3.0f},
        {{1170, 2532}, 1170.0f / 1080}, {{1280, 720}, 0.375f}, {{1920, 1080}, 0.5625f},
        {{2560, 1080}, 0.5625f},
    };
    RectTransform& full = Node(canvas->gameObject(), "Full", {0, 0}, {1080, 1920});
    // Anchor and pivot both sit on the right edge, so -40 leaves a gap of 40 units there: 22.5 px
    // at a scale of 0.5625.
    RectTransform& side = Node(canvas->gameObject(), "Side", {-40, 0}, {600, 1000}, {1, 0.5f});
    side.pivot = {1, 0.5f};
    for (const Case& c : cases) {
        ui->SetScreenSize(c.screen);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4) << c.screen.x << "x" << c.screen.y;
        // The canvas grows beyond the reference on the side with room to spare: 1280 px at 0.375
        // make it about 3413 units wide.
        EXPECT_NEAR(canvas->size().x * c.scale, c.screen.x, 0.01);
        const UiRect r = full.screenRect();
        EXPECT_GE(r.min.x, -0.01f);
        EXPECT_GE(r.min.y, -0.01f);
        EXPECT_LE(r.max.x, c.screen.x + 0.01f);
        EXPECT_LE(r.max.y, c.screen.y + 0.01f);
        // One side is enough. At 1170 x 2532 the reference fills the width but covers only 2080 px
        // of the height.
        const bool fillsWidth = std::abs(r.size().x - c.screen.x) < 0.01f;
        const bool fillsHeight = std::abs(r.size().y - c.screen.y) < 0.01f;
        EXPECT_TRUE(fillsWidth || fillsHeight) << "the limiting side is filled";
        EXPECT_NEAR(side.screenRect().max.x, c.screen.x - 40 * c.scale, 0.01)
            << "right-anchored panels hug the edge";
    }
}

TEST_F(CanvasLayoutTest, MatchWidthOrHeightBlendsTheTwoRatiosLogarithmically) {
    const glm::vec2 screen{1280, 720};
    const glm::vec2 ref{1080, 1920};
    using Mode = Canvas::ScaleMode;
    EXPECT_NEAR(Canvas::ScaleFor(screen, ref, Mode::MatchWidthOrHeight, 0.0f), 1280.0f / 1080, 1e-5);
    EXPECT_NEAR(Canvas::ScaleFor(screen, ref, Mode::MatchWidthOrHeight, 1.0f), 0.375f, 1e-5);
    // Halfway gives the geometric mean of the two ratios, sqrt(1.185 * 0.375) = 0.667, where a
    // plain average would give 0.78.
    EXPECT_NEAR(Canvas::ScaleFor(screen, ref, Mode::MatchWidthOrHeight, 0.5f),
                std::sqrt(1280.0f / 1080 * 0.375f), 1e-5);
    // Constant pixel size ignores both the window and the reference and returns the last argument.
    EXPECT_FLOAT_EQ(Canvas::ScaleFor(screen, ref, Mode::ConstantPixelSize, 0.0f, 2.0f), 2.0f);
    EXPECT_GT(Canvas::ScaleFor({0, 0}, ref, Mode::Expand, 0.0f), 0.0f)
        << "a zero-sized window never divides by zero";
}

TEST_F(CanvasLayoutTest, AnchorsPivotPositionAndSizePlaceTheRect) {
    // Parent: 400 x 200 canvas units centred on the canvas (1080 x 1920).
    RectTransform& parent = Node(canvas->gameObject(), "Parent", {0, 0}, {400, 200});
    // The parent's bottom-left corner, (340, 860): the canvas centre less half the parent's size.
    const glm::vec2 p0{540 - 200, 960 - 100};
    struct Case {
        glm::vec2 aMin, aMax, pivot, pos, size;
        glm::vec2 min, max;  // expected, relative to the parent's bottom-left
    };
    // A rect's size is the span of its anchors plus `size`, and its pivot lies at the matching
    // point of that span moved by `pos`. In the last row the anchors span 100 to 300 of the 400
    // units; moving the left edge by 5 gives 105 to 305. In the row before it, the top hangs 5
    // below 200 and the height is 30, giving 165 to 195.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {150, 75}, {250, 125}},
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20}, {110, 70}},
        {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {340, 140}, {390, 190}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20}, {390, 180}},
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 30}, {0, 165}, {400, 195}},
        {{0.25f, 0}, {0.75f, 1}, {0, 0}, {5, 0}, {0, 0}, {105, 0}, {305, 200}},
    };
    for (const Case& c : cases) {
        RectTransform& child = RectTransform::Create(*scene, "child", &parent.gameObject());
        child.SetAnchors(c.aMin, c.aMax);
        child.pivot = c.pivot;
        child.sizeDelta = c.size;
        child.SetAnchoredPosition(c.pos);
        const UiRect r = child.canvasRect();
        EXPECT_NEAR(r.min.x - p0.x, c.min.x, 1e-3);
        EXPECT_NEAR(r.min.y - p0.y, c.min.y, 1e-3);
        EXPECT_NEAR(r.max.x - p0.x, c.max.x, 1e-3);
        EXPECT_NEAR(r.max.y - p0.y, c.max.y, 1e-3);
        scene->Destroy(child.gameObject());
        Step(1);
    }
}

TEST_F(CanvasLayoutTest, ScaleGrowsASubtreeAboutItsPivotAndScreenPointsMapBack) {
    RectTransform& popup = Node(canvas->gameObject(), "Popup", {100, 0}, {400, 200});
    RectTransform& corner = Node(popup.gameObject(), "Corner", {0, 0}, {40, 40}, {1, 1});
    corner.pivot = {1, 1};
    const UiRect before = corner.canvasRect();
    // The popup's pivot is at (640, 960) and the corner 200 right of it and 100 above. Doubling
    // the scale doubles those distances too, so the corner lands at (1040, 1160).
    popup.transform().SetLocalScale({2, 2, 1});
    const UiRect after = corner.canvasRect();
    EXPECT_NEAR(after.size().x, 2 * before.size().x, 1e-3);
    EXPECT_NEAR(after.max.x, 640 + 400, 1e-3) << "the corner moves away from the popup's pivot";
    EXPECT_NEAR(after.max.y, 960 + 200, 1e-3);

    // The popup is still at double scale here, so the way back has to undo its scale as well as
    // the canvas scale.
    const glm::vec2 screen = corner.LocalToScreen({-10, -10});
    const glm::vec2 local = corner.ScreenToLocal(screen);
    EXPECT_NEAR(local.x, -10, 1e-3);
    EXPECT_NEAR(local.y, -10, 1e-3);

    RectTransform& inset = RectTransform::Create(*scene, "Inset", &popup.gameObject());
    // The first pair insets the left and bottom edges, the second the right and top.
    inset.Stretch({10, 20}, {30, 40});
    // Back to scale 1, so the insets can be measured directly in canvas units; at scale 2 they
    // would appear doubled.
    popup.transform().SetLocalScale({1, 1, 1});
    const UiRect in = inset.canvasRect();
    const UiRect out = popup.canvasRect();
    EXPECT_NEAR(in.min.x - out.min.x, 10, 1e-3);
    EXPECT_NEAR(in.min.y - out.min.y, 20, 1e-3);
    EXPECT_NEAR(out.max.x - in.max.x, 30, 1e-3);
    EXPECT_NEAR(out.max.y - in.max.y, 40, 1e-3);
    // The size asked for is the final one, not an amount added to the popup's 400 x 200.
    inset.SetSize({100, 50});
    EXPECT_NEAR(inset.size().x, 100, 1e-3);
    EXPECT_NEAR(inset.size().y, 50, 1e-3);
}

TEST_F(CanvasLayoutTest, VerticalListStacksChildrenWithPaddingAndSpacing) {
    RectTransform& list = Node(canvas->gameObject(), "List", {0, 0}, {500, 0});
    auto& layout = list.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    // The order is left, right, top, bottom, as the expectations below show.
    layout.padding = {10, 20, 30, 40};
    layout.spacing = 5;
    layout.fitHeightToContent = true;
    layout.childAlignment = engine::TextAnchor::UpperCenter;
    std::vector<RectTransform*> rows;
    // The odd starting position must be overwritten by the layout.
    for (float h : {100.0f, 50.0f, 70.0f})
        rows.push_back(&Node(list.gameObject(), "row", {123, 456}, {200, h}));
    RectTransform& hidden = Node(list.gameObject(), "hidden", {0, 0}, {200, 999});
    hidden.gameObject().SetActive(false);
    ui->Prepare();

    // The list starts with no height and must grow to 300; counting the hidden row would add its
    // 999 and another gap.
    EXPECT_NEAR(list.size().y, 30 + 100 + 5 + 50 + 5 + 70 + 40, 1e-3) << "inactive rows take no room";
    const UiRect box = list.canvasRect();
    // Walks down from the top padding. Measured from the top of the list, the rows cover 30 to
    // 130, 135 to 185 and 190 to 260, which leaves the bottom padding of 40.
    float top = box.max.y - 30;
    for (RectTransform* row : rows) {
        const UiRect r = row->canvasRect();
        EXPECT_NEAR(r.max.y, top, 1e-3);
        EXPECT_NEAR(r.center().x, box.min.x + 10 + (500 - 30) / 2.0f, 1e-3) << "centred in the padded width";
        top = r.min.y - 5;
    }

    // The rows now widen from 200 to the padded 470. The list itself keeps its width, so `box`
    // still holds for the horizontal checks.
    layout.controlChildWidth = true;
    ui->Prepare();
    for (RectTransform* row : rows) {
        EXPECT_NEAR(row->canvasRect().min.x, box.min.x + 10, 1e-3);
        EXPECT_NEAR(row->canvasRect().max.x, box.max.x - 20, 1e-3);
    }
}

}  // namespace
