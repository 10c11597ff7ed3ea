// Text through the font chain: faces found by fontconfig, runs per covering face, wrapping, and
// Latin with Hangul drawn into a surface with visible pixels. UTF-8 handling of broken input.
#include "engine/render/FontChain.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Utf8.h"
#include "tests/support/RenderFixture.h"

namespace {

using engine::TextStyle;
using testsupport::CountOpaque;

// Takes text from bytes to pixels: UTF-8 is decoded to code points, the font chain picks a face
// for each, and the rasterizer splits the text into runs by face, measures and wraps it, and draws
// it. The font chain is built once for the suite and shared by its tests; each rasterizer refers
// to it and is a local, so it is gone before the chain is reset. The UTF-8 checks need no fonts,
// and the world text test goes through the fixture's renderer and camera instead. Sizes depend on
// the fonts installed, so many checks are bounds and not exact numbers.
class TextTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { fonts = std::make_unique<engine::FontChain>(); }
    static void TearDownTestSuite() { fonts.reset(); }
    static std::unique_ptr<engine::FontChain> fonts;
};
std::unique_ptr<engine::FontChain> TextTest::fonts;

TEST_F(TextTest, TheChainHasFacesForLatinCyrillicHangulAndCjk) {
    ASSERT_TRUE(fonts->usable());
    for (char32_t cp : {U'A', U'Ж', U'한', U'日', U'语', U'ア'}) {
        // FaceFor's answer is checked with Has, so a face returned merely as a fallback would fail
        // here.
        EXPECT_TRUE(fonts->Has(fonts->FaceFor(cp), cp)) << static_cast<std::uint32_t>(cp);
    }
}

TEST_F(TextTest, MixedScriptsSplitIntoRunsOfCoveringFaces) {
    engine::TextRasterizer text(*fonts);
    const auto runs = text.SplitRuns("Score 점수 10");
    // Only a lower bound, because the spaces and digits may join either script's run.
    ASSERT_GE(runs.size(), 2u);
    std::string joined;
    for (const auto& run : runs)
        joined += run.text;
    // Joined in order, the runs must give back the text with nothing lost, doubled or moved.
    EXPECT_EQ(joined, "Score 점수 10");
    // Every run's face really has the glyphs of that run.
    for (const auto& run : runs) {
        for (char32_t cp : engine::Utf8::Decode(run.text)) {
            // A space may stay in the run beside it, whatever that run's face holds.
            if (cp != U' ') {
                EXPECT_TRUE(fonts->Has(run.face, cp)) << run.text;
            }
        }
    }
    EXPECT_NE(runs.front().face, text.SplitRuns("점수").front().face);
}

TEST_F(TextTest, LatinAndHangulRenderWithVisiblePixels) {
    engine::TextRasterizer text(*fonts);
    TextStyle style;
    style.pixelSize = 40;
    const engine::SurfacePtr latin = text.Render("Ring", style);
    const engine::SurfacePtr both = text.Render("Ring 링블레이드", style);
    ASSERT_NE(latin, nullptr);
    ASSERT_NE(both, nullptr);
    // The 120 pixels are a loose floor for five syllables at size 40, as advance widths differ
    // between faces.
    EXPECT_GT(both->w, latin->w + 4 * 30) << "five Hangul syllables add width";
    // The Hangul part lies right of the Latin word and has ink of its own.
    const int hangulInk = CountOpaque(*both, latin->w + 10, 0, both->w, both->h);
    EXPECT_GT(hangulInk, 300);
    EXPECT_GT(CountOpaque(*both, 0, 0, latin->w, both->h), 100);
    EXPECT_EQ(testsupport::PixelAt(*both, both->w - 1, 0).a, 0) << "transparent background";
    EXPECT_EQ(text.Render("", style), nullptr);
}

TEST_F(TextTest, WrappingBreaksAtWordsAndBetweenCjkCharacters) {
    engine::TextRasterizer text(*fonts);
    TextStyle style;
    style.pixelSize = 20;
    const glm::ivec2 line = text.Measure("one two three four five", style);
    // Half the unwrapped width forces at least two lines, which the height check relies on.
    style.wrapWidth = line.x / 2;
    const glm::ivec2 wrapped = text.Measure("one two three four five", style);
    EXPECT_LE(wrapped.x, style.wrapWidth);
    EXPECT_GE(wrapped.y, 2 * line.y);
    // There are no spaces here, so the text can fit only if lines break between characters.
    const glm::ivec2 cjk = text.Measure("日本語のテキストは空白なしで折り返す", style);
    EXPECT_LE(cjk.x, style.wrapWidth);
    EXPECT_GT(cjk.y, line.y);
    // Zero turns wrapping by width off, leaving the newlines as the only breaks.
    style.wrapWidth = 0;
    EXPECT_EQ(text.Measure("a\nb\nc", style).y, 3 * text.Measure("a", style).y);
}

TEST_F(TextTest, BrokenUtf8StillRenders) {
    engine::TextRasterizer text(*fonts);
    // Holds a lead byte without its continuation, two bytes that never occur in UTF-8, and a
    // three-byte sequence cut off by the end of the text.
    const std::string broken = std::string("ok ") + "\xC3" + "\xFF\xFE" + " \xE2\x82";
    EXPECT_NE(text.Render(broken, TextStyle{}), nullptr);
}

TEST(Utf8Text, DecodesEncodesAndEditsByCodePoint) {
    // These take one, three and four bytes, so counting bytes would give 8 where the length is 3.
    const std::string s = "a한😀";
    EXPECT_EQ(engine::Utf8::Decode(s), (std::vector<char32_t>{U'a', U'한', U'😀'}));
    EXPECT_EQ(engine::Utf8::Encode(engine::Utf8::Decode(s)), s);
    EXPECT_EQ(engine::Utf8::Length(s), 3u);
    EXPECT_EQ(engine::Utf8::Prefix(s, 2), "a한");
    std::string t = s;
    EXPECT_TRUE(engine::Utf8::PopBack(t));
    EXPECT_EQ(t, "a한");
    EXPECT_TRUE(engine::Utf8::PopBack(t));
    EXPECT_EQ(t, "a");
    // Bad bytes, truncated sequences, overlong forms and surrogates each read as one replacement.
    EXPECT_EQ(engine::Utf8::Decode("\xFF"), std::vector<char32_t>{0xFFFD});
    // The third byte is missing, and each of the two present gives its own replacement.
    EXPECT_EQ(engine::Utf8::Decode("\xE2\x82"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));
    // An overlong form of the slash, U+002F, which must not decode to a slash.
    EXPECT_EQ(engine::Utf8::Decode("\xC0\xAF"), std::vector<char32_t>{0xFFFD});
    // These bytes spell the surrogate U+D800, which is not valid in UTF-8.
    EXPECT_EQ(engine::Utf8::Decode("\xED\xA0\x80"), std::vector<char32_t>{0xFFFD});
}

class TextMeshTest : public testsupport::RenderFixture {};

TEST_F(TextMeshTest, WorldTextDrawsAtItsObjectWithTheAnchor) {
    auto& t = scene->CreateObject("plate").AddComponent<engine::TextMesh>();
    t.text = "이름 Name";
    t.fontSize = 0.5f;
    t.anchor = engine::TextAnchor::MiddleLeft;
    t.transform().SetPosition({-1.5f, 0, 0});
    const engine::SurfacePtr s = Capture();
    const glm::ivec2 at = ScreenOf({-1.5f, 0});
    int lit = 0;
    // At 50 pixels per unit a font size of 0.5 is about 25 pixels, so 30 rows around the anchor
    // hold the line.
    for (int y = at.y - 15; y < at.y + 15; ++y) {
        for (int x = at.x; x < at.x + 120; ++x)
            lit += testsupport::PixelAt(*s, x, y).r > 128 ? 1 : 0;
    }
    EXPECT_GT(lit, 100);
    int leftOfAnchor = 0;
    for (int y = 0; y < kHeight; ++y) {
        // Two columns are left out to allow for soft glyph edges at the anchor.
        for (int x = 0; x < at.x - 2; ++x)
            leftOfAnchor += testsupport::PixelAt(*s, x, y).r > 128 ? 1 : 0;
    }
    EXPECT_EQ(leftOfAnchor, 0) << "left-anchored text starts at its object";
}

}  // namespace
