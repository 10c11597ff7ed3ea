/*
 * Checks GifDecoder::Decode on small GIFs that WriteGif builds in memory. A successful decode
 * yields full-screen composited frames, in which disposal, transparency and interlacing are
 * already resolved. A refused file yields no animation and an error text. The refusal cases start
 * from one valid file and damage it or tighten a limit, so that file must decode first.
 */
#include "engine/render/GifDecoder.h"

#include "support/GifWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GifDecoder;
using engine::GifLimits;
using testsupport::GifFrameSpec;
using testsupport::WriteGif;

// Pixels are packed with alpha in the top byte, then red, green and blue.
constexpr std::uint32_t kGifClear = 0x00000000u;
constexpr std::uint32_t kGifRed = 0xFFFF0000u;
constexpr std::uint32_t kGifGreen = 0xFF00FF00u;
constexpr std::uint32_t kGifBlue = 0xFF0000FFu;
// Frame data refers to these by index: 0 black, 1 red, 2 green, 3 blue.
const std::vector<GifColorType> kPalette{{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

// Rows are as wide as the whole screen even if the frame's patch was smaller: on a screen 4 wide,
// x 3, y 1 is pixel 7. Nothing is range-checked, so tests assert the size and frame count first.
std::uint32_t At(const engine::GifAnimation& a, std::size_t frame, int x, int y) {
    return a.frames[frame].pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) +
                                  static_cast<std::size_t>(x)];
}

// Three frames on a 4 x 2 screen: a red fill, a green patch with a transparent hole that is cleared
// afterwards, then a blue dot drawn over a restore-to-previous frame.
TEST(GifDecoderTest, CompositesFramesWithDisposalAndTransparency) {
    // Each entry gives left, top, width, height, palette indices, disposal, transparent index and
    // delay. The last frame, a green dot, is there to show what the disposal before it left
    // behind.
    const auto gif =
        WriteGif(4, 2, kPalette,
                 {
                     {0, 0, 4, 2, std::vector<std::uint8_t>(8, 1), DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR, 7},
                     {1, 0, 2, 1, {0, 2}, DISPOSE_BACKGROUND, 0, 3},
                     {3, 1, 1, 1, {3}, DISPOSE_PREVIOUS, NO_TRANSPARENT_COLOR, 0},
                     {0, 1, 1, 1, {2}, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR, 0},
                 });
    const auto result = GifDecoder::Decode(gif.bytes);
    ASSERT_TRUE(result.animation) << result.error;
    const auto& a = *result.animation;
    ASSERT_EQ(a.width, 4);
    ASSERT_EQ(a.height, 2);
    ASSERT_EQ(a.FrameCount(), 4u);
    // GIF delays are in hundredths of a second, so 7 becomes 70 ms.
    EXPECT_EQ(a.frames[0].delayMs, 70);
    EXPECT_EQ(a.frames[1].delayMs, 30);

    EXPECT_EQ(At(a, 0, 0, 0), kGifRed);
    EXPECT_EQ(At(a, 1, 1, 0), kGifRed) << "a transparent index keeps what lies below";
    EXPECT_EQ(At(a, 1, 2, 0), kGifGreen);
    // A disposal takes effect only when the next frame is drawn: frame 1 still shows its green
    // pixel, and the cleared area appears in frame 2.
    EXPECT_EQ(At(a, 2, 1, 0), kGifClear) << "background disposal clears the frame's rectangle";
    EXPECT_EQ(At(a, 2, 2, 0), kGifClear);
    EXPECT_EQ(At(a, 2, 0, 0), kGifRed) << "outside the cleared rectangle nothing changes";
    EXPECT_EQ(At(a, 2, 3, 1), kGifBlue);
    EXPECT_EQ(At(a, 3, 3, 1), kGifRed) << "restore-to-previous takes the blue dot away again";
    EXPECT_EQ(At(a, 3, 0, 1), kGifGreen);
}

TEST(GifDecoderTest, InterlacedRowsLandInPlace) {
    // Rows written in interlaced order: 0, 8 | 4 | 2, 6 | 1, 3, 5, 7, 9; each row's colour is its
    // number modulo 4, so the decoded column must read 0, 1, 2, 3, 0, 1...
    const std::vector<std::uint8_t> written{0, 8 % 4, 4 % 4, 2, 6 % 4, 1, 3, 5 % 4, 7 % 4, 9 % 4};
    GifFrameSpec frame{0, 0, 1, 10, written};
    frame.interlace = true;
    const auto result = GifDecoder::Decode(WriteGif(1, 10, kPalette, {frame}).bytes);
    ASSERT_TRUE(result.animation) << result.error;
    const std::uint32_t colours[] = {0xFF000000u, kGifRed, kGifGreen, kGifBlue};
    // If the rows were left in file order, row 1 would already be wrong, showing row 8's black
    // instead of red.
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(At(*result.animation, 0, 0, y), colours[y % 4]) << "row " << y;
}

TEST(GifDecoderTest, RefusesHostileFiles) {
    const auto good =
        WriteGif(4, 2, kPalette, {{0, 0, 4, 2, std::vector<std::uint8_t>(8, 1)}, {0, 0, 2, 2, {2, 2, 2, 2}}});
    // The untouched file must decode, or the refusals below would prove nothing.
    ASSERT_TRUE(GifDecoder::Decode(good.bytes).animation);

    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        GifLimits limits;
    };
    std::vector<Case> cases;
    auto huge = good.bytes;
    // Bytes 6 and 8 of a GIF hold the logical screen's width and height.
    testsupport::PutLittle16(huge, 6, 65535);
    testsupport::PutLittle16(huge, 8, 65535);
    cases.push_back({"huge logical screen", huge, {}});
    auto wide = good.bytes;
    testsupport::PutLittle16(wide, 6, 4000);
    cases.push_back({"one side past the limit", wide, {}});
    auto outside = good.bytes;
    // The offset points at the frame's image descriptor, where a marker byte comes first, then
    // left at 1 and top at 3.
    testsupport::PutLittle16(outside, good.frameOffsets[1] + 1, 3);  // left 3 + width 2 > 4
    cases.push_back({"frame outside the screen", outside, {}});
    auto below = good.bytes;
    testsupport::PutLittle16(below, good.frameOffsets[0] + 3, 1);  // top 1 + height 2 > 2
    cases.push_back({"frame below the screen", below, {}});
    // The descriptor takes 10 of the 12 bytes kept, so the second frame is announced but its
    // pixels are missing.
    cases.push_back(
        {"cut in the pixels",
         std::vector<std::uint8_t>(good.bytes.begin(), good.bytes.begin() + good.frameOffsets[1] + 12),
         {}});
    // Eight bytes hold the six-byte signature and the screen width, but not the height.
    cases.push_back(
        {"cut after the header", std::vector<std::uint8_t>(good.bytes.begin(), good.bytes.begin() + 8), {}});
    const std::string page = "<html>404 Not Found</html>";
    cases.push_back({"an error page", std::vector<std::uint8_t>(page.begin(), page.end()), {}});
    cases.push_back({"nothing", {}, {}});
    GifLimits twoFrames;
    // The limit is one frame, against the two in the file.
    twoFrames.maxFrames = 1;
    cases.push_back({"too many frames", good.bytes, twoFrames});
    GifLimits fewBytes;
    fewBytes.maxInputBytes = good.bytes.size() - 1;
    cases.push_back({"too many bytes", good.bytes, fewBytes});
    GifLimits smallMemory;
    // One decoded frame takes 4 * 2 * 4 = 32 bytes. The limit of 33 admits the first, but the two
    // together need 64.
    smallMemory.maxDecodedBytes = 4 * 2 * 4 + 1;
    cases.push_back({"decoded frames too large", good.bytes, smallMemory});

    for (const Case& c : cases) {
        const auto result = GifDecoder::Decode(c.bytes, c.limits);
        EXPECT_FALSE(result.animation) << c.name;
        EXPECT_FALSE(result.error.empty()) << c.name;
    }
}

}  // namespace
