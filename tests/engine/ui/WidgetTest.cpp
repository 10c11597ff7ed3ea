// Sliders, scroll views, input fields and pressed / disabled looks, driven through the pointer.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::PointerPhase;

class WidgetTest : public uitest::UiFixture {};

// The values 10 to 20 are spread over a track of 600 units, from x = -300 to 300. A press at 0 is
// halfway and gives 15, and 150 is 450 / 600 of the way and gives 17.5.
TEST_F(WidgetTest, ASliderFollowsPressAndDragAlongItsTrackAndMovesItsFill) {
    engine::Image& track = Panel(canvas->gameObject(), "Slider", {0, 0}, {800, 60});
    auto& slider = track.gameObject().AddComponent<engine::Slider>();
    engine::RectTransform& area = engine::RectTransform::Create(*scene, "Area", &track.gameObject());
    area.Stretch({100, 0}, {100, 0});  // the track runs from x = -300 to 300
    engine::RectTransform& fill = engine::RectTransform::Create(*scene, "Fill", &area.gameObject());
    // The fill starts out stretched over the whole area. The slider then sizes it by moving its
    // anchors, which is why anchorMax.x is checked below.
    fill.Stretch();
    engine::RectTransform& handle = Node(area.gameObject(), "Handle", {0, 0}, {40, 40});
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    slider.minValue = 10;
    slider.maxValue = 20;
    std::vector<float> changes;
    slider.onValueChanged.Subscribe([&](float v) { changes.push_back(v); });

    Pointer(PointerPhase::Down, {0, 0});
    EXPECT_NEAR(slider.value(), 15, 1e-3);
    Pointer(PointerPhase::Move, {150, 0});
    EXPECT_NEAR(slider.value(), 17.5f, 1e-3);
    // The pointer is now far above the slider, which is 60 units high, yet the press it began
    // there keeps sending it the moves.
    Pointer(PointerPhase::Move, {390, 200});
    EXPECT_NEAR(slider.value(), 20, 1e-3) << "clamped past the end, and off the slider";
    Pointer(PointerPhase::Up, {390, 200});
    // One change for the press and one for each move. The release at the same place adds none.
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_NEAR(fill.anchorMax.x, 1.0f, 1e-5);
    // canvasRect counts from the canvas's lower left corner, so the centre is x = 540 and the
    // track's right end is 840.
    EXPECT_NEAR(handle.canvasRect().center().x, 540 + 300, 1e-3);

    slider.wholeNumbers = true;
    // 12.4 rounds to 12, which is 0.2 of the range. The fill's right edge then lies 120 units
    // along the track, at 240 + 120 = 360.
    slider.SetValue(12.4f);
    EXPECT_EQ(slider.value(), 12);
    EXPECT_NEAR(fill.canvasRect().max.x, 540 - 300 + 600 * 0.2f, 1e-3);
    slider.interactable = false;
    Pointer(PointerPhase::Down, {0, 0});
    Pointer(PointerPhase::Up, {0, 0});
    EXPECT_EQ(slider.value(), 12) << "a disabled slider ignores the pointer";
}

// A viewport of 400 units over content of 1000, which leaves 600 units of travel. The scroll
// limits and normalized positions in the horizontal tests follow from that 600.
class ScrollTest : public uitest::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        engine::Image& view = Panel(canvas->gameObject(), "View", {0, 0}, {400, 200});
        scroll = &view.gameObject().AddComponent<engine::ScrollRect>();
        content = &Node(view.gameObject(), "Content", {0, 0}, {1000, 200}, {0, 0.5f});
        // Node centres the pivot. Moving it to the left edge, where the anchor is too, makes the
        // anchored x the distance between the left edges of content and viewport.
        content->pivot = {0, 0.5f};
        scroll->content = content;
        scroll->onValueChanged.Subscribe([this](glm::vec2 v) { positions.push_back(v.x); });
    }
    // Offset of the content's left edge from the viewport's, which is at 540 - 200 = 340. It is 0
    // at the start and -600 when scrolled to the right end.
    float Left() const { return content->canvasRect().min.x - (540 - 200); }

    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
    std::vector<float> positions;
};

TEST_F(ScrollTest, DraggingMovesTheContentHorizontallyWithinItsEnds) {
    Drag({0, 0}, {-100, 50});
    EXPECT_NEAR(Left(), -100, 1e-3) << "vertical movement is ignored";
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-5);
    EXPECT_NEAR(scroll->normalizedPosition().x, 100.0f / 600, 1e-4);
    // Drags add up from where the content stands: -100 - 900 would be -1000, and it stops at -600.
    // The next drag would reach 300 and stops at 0.
    Drag({0, 0}, {-900, 0});
    EXPECT_NEAR(Left(), -600, 1e-3) << "the right end stops at the viewport's right edge";
    EXPECT_NEAR(scroll->normalizedPosition().x, 1, 1e-5);
    Drag({0, 0}, {900, 0});
    EXPECT_NEAR(Left(), 0, 1e-3) << "the left end stops at the viewport's left edge";
    EXPECT_FALSE(positions.empty());
    EXPECT_FALSE(scroll->isDragging()) << "no inertia: nothing moves after the release";
    // Further frames without a pointer show that the content stays where the drag left it.
    Step(3);
    EXPECT_NEAR(Left(), 0, 1e-3);
}

TEST_F(ScrollTest, ContentMovedOrResizedOutOfRangeComesBackAndSmallContentRestsAtTheStart) {
    scroll->SetNormalizedPosition({0.5f, 0});
    EXPECT_NEAR(Left(), -300, 1e-3);
    // Sets the position behind the scroll view's back, as a tween would. The correction comes with
    // the next frame, so the step is needed before the check.
    content->SetAnchoredPosition({-5000, 0});
    Step(1);
    EXPECT_NEAR(Left(), -600, 1e-3) << "a tween past the end is pulled back each frame";
    // The content is now narrower than the 400 unit viewport, so there is no range to scroll. The
    // normalized position must then be a plain 0 and not the result of dividing by an empty range.
    content->sizeDelta.x = 300;
    Step(1);
    EXPECT_NEAR(Left(), 0, 1e-3);
    EXPECT_EQ(scroll->normalizedPosition().x, 0.0f);
}

// Turns the fixture's horizontal view into a vertical list: 800 units of content in a viewport of
// 200 again leave 600 to scroll.
TEST_F(ScrollTest, AVerticalListScrollsUpAndDownAndRestsAtTheTop) {
    scroll->horizontal = false;
    scroll->vertical = true;
    content->SetAnchors({0.5f, 1}, {0.5f, 1});
    content->pivot = {0.5f, 1};
    content->sizeDelta = {400, 800};
    content->SetAnchoredPosition({0, 0});
    // Height of the content's top edge above the viewport's top, which is at 960 + 100 = 1060.
    // Scrolling down the list raises the content, so this grows from 0 to 600.
    const auto top = [&] { return content->canvasRect().max.y - (960 + 100); };
    Step(1);
    EXPECT_NEAR(top(), 0, 1e-3);
    EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-5) << "the top is 1";
    Drag({0, 0}, {-50, 150});
    EXPECT_NEAR(top(), 150, 1e-3);
    EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-5) << "horizontal movement is ignored";
    // From 150, another 2000 would give 2150, and the content stops at 600.
    Drag({0, 0}, {0, 2000});
    EXPECT_NEAR(top(), 600, 1e-3) << "the bottom stops at the viewport's bottom edge";
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-5);
    content->sizeDelta.y = 100;
    Step(1);
    EXPECT_NEAR(top(), 0, 1e-3) << "short content rests at the top";
}

class InputFieldTest : public uitest::UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        engine::Image& box = Panel(canvas->gameObject(), "Name", {0, 0}, {600, 120});
        field = &box.gameObject().AddComponent<engine::InputField>();
        text = &engine::RectTransform::Create(*scene, "Text", &box.gameObject())
                    .gameObject()
                    .AddComponent<engine::Text>();
        placeholder = &engine::RectTransform::Create(*scene, "Hint", &box.gameObject())
                           .gameObject()
                           .AddComponent<engine::Text>();
        field->textComponent = text;
        field->placeholder = placeholder;
        field->characterLimit = 5;
        field->onEndEdit.Subscribe([this](const std::string& s) { ended.push_back(s); });
        // A target for presses that hit something other than the field. It covers y from -600 to
        // -400, clear of the field.
        Panel(canvas->gameObject(), "Elsewhere", {0, -500}, {200, 200});
    }
    // Sends the text the way SDL delivers typed characters, in UTF-8. The event has a fixed
    // buffer, so longer text would be cut there.
    void Type(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof(e.text.text), "%s", utf8);
        ui->HandleTextEvent(e);
    }
    // Returns whether the UI took the key. False means that the key is left for the game.
    bool Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        return ui->HandleTextEvent(e);
    }

    engine::InputField* field = nullptr;
    engine::Text* text = nullptr;
    engine::Text* placeholder = nullptr;
    // The text handed over at each end of an edit, so its size shows how many times editing ended.
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, AClickFocusesTypingAppendsAndReturnEndsTheEditOnce) {
    Type("ignored");
    EXPECT_EQ(field->text(), "") << "nothing is typed into an unfocused field";
    EXPECT_TRUE(placeholder->enabled());
    Click({0, 0});
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(ui->focused(), field);
    Type("한글");
    // The two Hangul characters leave room for three more. a and b fit, the line break is dropped,
    // c is the fifth and d is refused.
    Type("ab\ncd");
    EXPECT_EQ(field->text(), "한글abc") << "five code points at most, no line breaks";
    EXPECT_FALSE(placeholder->enabled());
    EXPECT_TRUE(Key(SDLK_BACKSPACE));
    Key(SDLK_BACKSPACE);
    Key(SDLK_BACKSPACE);
    EXPECT_EQ(field->text(), "한글");
    // The first three backspaces took c, b and a. This one must remove all three UTF-8 bytes of
    // the last Hangul character, because removing a single byte would leave broken text.
    Key(SDLK_BACKSPACE);
    EXPECT_EQ(field->text(), "한") << "backspace removes a whole character";
    Key(SDLK_RETURN);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"한"});
    EXPECT_FALSE(Key(SDLK_RETURN)) << "keys are the game's again";
    EXPECT_EQ(ended.size(), 1u);
}

// Follows two edits. The first ends with a press on another panel, and the press on empty canvas
// after it must not report an end again. The second survives a press on the field itself and ends
// when the field is disabled.
TEST_F(InputFieldTest, APressAnywhereElseOrDisablingEndsTheEdit) {
    Click({0, 0});
    Type("Kim");
    Click({0, -500});
    EXPECT_EQ(ended, std::vector<std::string>{"Kim"});
    Click({0, -900});  // on nothing at all
    EXPECT_EQ(ended.size(), 1u);
    Click({0, 0});
    Click({10, 0});
    EXPECT_TRUE(field->isFocused()) << "pressing the focused field again keeps the edit";
    field->interactable = false;
    // Disabling the field does not end the edit by itself here: the UI's next preparation notices
    // it.
    ui->Prepare();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(InputFieldTest, TheTextComponentShowsTheTextAndTheComposition) {
    Click({0, 0});
    Type("ab");
    // Text still being composed by an input method arrives in its own event. It is shown after the
    // typed text but is not yet part of the field's value.
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    std::snprintf(e.edit.text, sizeof(e.edit.text), "%s", "한");
    ui->HandleTextEvent(e);
    Key(SDLK_BACKSPACE);  // goes to the input method while composing
    EXPECT_EQ(field->text(), "ab");
    // "ab" is two bytes and the Hangul syllable three, so the first five bytes are compared and
    // whatever the field shows after them is left open.
    EXPECT_EQ(text->text.substr(0, 5), "ab한");
    // Escape drops the composition, and what was already typed stays.
    Key(SDLK_ESCAPE);
    EXPECT_EQ(text->text, "ab");
}

// The tint is kept apart from the image's own colour, so a look can come and go without losing the
// colour that was set.
TEST_F(WidgetTest, PressedAndDisabledLooksTintTheGraphicWithoutTouchingItsColour) {
    engine::Image& image = Panel(canvas->gameObject(), "Button", {0, 0}, {300, 100}, {0.2f, 0.4f, 0.6f, 1});
    int clicks = 0;
    engine::Button& button = ButtonOn(image, clicks);
    Pointer(PointerPhase::Down, {0, 0});
    EXPECT_EQ(image.stateTint, button.pressedColor);
    Pointer(PointerPhase::Up, {0, 0});
    EXPECT_EQ(image.stateTint, button.normalColor);
    // The group sits on the canvas, an ancestor of the button, so the button has to look up the
    // tree to find itself disabled. It picks that up on the next frame.
    auto& group = canvas->gameObject().AddComponent<engine::CanvasGroup>();
    group.interactable = false;
    Step(1);
    EXPECT_EQ(image.stateTint, button.disabledColor);
    EXPECT_EQ(image.color, (engine::Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
