/*
 * Decodes a GIF held in memory with giflib into a list of complete ARGB frames. Decode checks size
 * and signature, opens giflib over a memory reader and hands it to GifDecoding, whose Run loops
 * over the records until the terminator. Extensions can leave a control block in control_, and the
 * next image record uses it while painting onto canvas_, which carries the picture from frame to
 * frame. Run and its readers return an error text, or nullopt for success, and the first error
 * ends the decode, so a partly filled animation is not returned.
 */
#include "engine/render/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace engine {
namespace {

struct GifMemoryReader {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

// giflib calls this for its input. Near the end it hands over what is left, for example 3 bytes
// when 10 are asked for and 3 remain, and giflib takes the short count as a read error. offset
// never passes the size, so the subtraction cannot wrap.
int ReadGifBytes(GifFileType* gif, GifByteType* out, int length) {
    auto* reader = static_cast<GifMemoryReader*>(gif->UserData);
    if (length <= 0)
        return 0;
    const std::size_t left = reader->bytes.size() - reader->offset;
    const std::size_t count = std::min(left, static_cast<std::size_t>(length));
    std::memcpy(out, reader->bytes.data() + reader->offset, count);
    reader->offset += count;
    return static_cast<int>(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

std::string GifError(const char* step, int code) {
    const char* text = GifErrorString(code);
    return std::string(step) + ": " + (text ? text : "unknown error");
}

// Decodes the whole file record by record, so every size is checked before anything is allocated.
class GifDecoding {
  public:
    GifDecoding(GifFileType* gif, const GifLimits& limits) : gif_(gif), limits_(limits) {}

    std::optional<std::string> Run() {
        width_ = gif_->SWidth;
        height_ = gif_->SHeight;
        if (width_ <= 0 || height_ <= 0)
            return "empty logical screen";
        // The area is multiplied in 64 bits so it cannot overflow int. With the default limits
        // 2048x1024 passes, while 2048x2048 passes the side test and fails on area.
        if (width_ > limits_.maxSide || height_ > limits_.maxSide ||
            std::int64_t{width_} * height_ > limits_.maxScreenPixels)
            return "logical screen " + std::to_string(width_) + "x" + std::to_string(height_) +
                   " is beyond the limit";
        animation_->width = width_;
        animation_->height = height_;
        canvas_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u);

        for (;;) {
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            if (DGifGetRecordType(gif_, &type) == GIF_ERROR)
                return GifError("record", gif_->Error);
            if (type == TERMINATE_RECORD_TYPE)
                break;
            if (type == EXTENSION_RECORD_TYPE) {
                if (auto error = ReadExtension())
                    return error;
            } else if (type == IMAGE_DESC_RECORD_TYPE) {
                if (auto error = ReadFrame())
                    return error;
            } else {
                return "unknown record";
            }
        }
        if (animation_->frames.empty())
            return "no frame";
        return std::nullopt;
    }

    // Moves the animation out, so it is to be called once, after Run has succeeded.
    std::shared_ptr<const GifAnimation> Result() { return std::move(animation_); }

  private:
    std::optional<std::string> ReadExtension() {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif_, &code, &block) == GIF_ERROR)
            return GifError("extension", gif_->Error);
        // block[0] is the length of the sub-block and its data starts at block + 1; a graphics
        // control block has 4 data bytes. If several come before a frame, the last one read wins.
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4) {
            GraphicsControlBlock gcb{};
            if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) {
                control_ = gcb;
            }
        }
        // The remaining sub-blocks must be read through to the end, where giflib sets block to
        // null, or the next record would be read from the middle of this extension.
        while (block) {
            if (DGifGetExtensionNext(gif_, &block) == GIF_ERROR)
                return GifError("extension", gif_->Error);
        }
        return std::nullopt;
    }

    std::optional<std::string> ReadFrame() {
        if (DGifGetImageDesc(gif_) == GIF_ERROR)
            return GifError("frame", gif_->Error);
        const GifImageDesc& desc = gif_->Image;
        if (desc.Width <= 0 || desc.Height <= 0)
            return "empty frame";
        if (desc.Left < 0 || desc.Top < 0 || desc.Left + desc.Width > width_ ||
            desc.Top + desc.Height > height_)
            return "frame " + std::to_string(animation_->frames.size()) + " lies outside the logical screen";
        if (static_cast<int>(animation_->frames.size()) >= limits_.maxFrames)
            return "more than " + std::to_string(limits_.maxFrames) + " frames";
        // Each stored frame is a full canvas whatever the size of its image, so it is counted
        // before it is added. At the default 64 MiB, a 1024x1024 screen costs 4 MiB a frame: the
        // 16th still fits and the 17th is refused.
        if (animation_->DecodedBytes() + canvas_.size() * 4 > limits_.maxDecodedBytes)
            return "decoded frames beyond the limit";
        const ColorMapObject* colors = desc.ColorMap ? desc.ColorMap : gif_->SColorMap;
        if (!colors || !colors->Colors)
            return "frame without a colour table";

        std::vector<GifPixelType> indices(static_cast<std::size_t>(desc.Width) *
                                          static_cast<std::size_t>(desc.Height));
        // Rows arrive in file order but are stored at their true position, so the painting below
        // can ignore interlacing.
        for (int row : RowOrder(desc.Height, desc.Interlace)) {
            GifPixelType* line = indices.data() + static_cast<std::size_t>(row) * desc.Width;
            if (DGifGetLine(gif_, line, desc.Width) == GIF_ERROR)
                return GifError("pixels", gif_->Error);
        }

        const int disposal = control_ ? control_->DisposalMode : DISPOSAL_UNSPECIFIED;
        const int transparent = control_ ? control_->TransparentColor : NO_TRANSPARENT_COLOR;
        std::vector<std::uint32_t> before;
        // The copy has to be taken before painting, since this disposal puts back the canvas as it
        // was before the frame.
        if (disposal == DISPOSE_PREVIOUS)
            before = canvas_;
        for (int y = 0; y < desc.Height; ++y) {
            for (int x = 0; x < desc.Width; ++x) {
                const int index = indices[static_cast<std::size_t>(y) * desc.Width + x];
                // Indices past the table are treated as holes rather than read out of bounds.
                if (index == transparent || index >= colors->ColorCount)
                    continue;
                const GifColorType c = colors->Colors[index];
                canvas_[Pixel(desc.Left + x, desc.Top + y)] =
                    0xFF000000u | (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
            }
        }
        // The canvas is copied before disposal, which only affects what the next frame is drawn
        // over. GIF delays are in hundredths of a second, so 5 becomes 50 ms.
        animation_->frames.push_back({canvas_, control_ ? control_->DelayTime * 10 : 0});

        if (disposal == DISPOSE_BACKGROUND) {
            // Browsers clear to transparent rather than to the background colour; so do we.
            for (int y = 0; y < desc.Height; ++y)
                std::fill_n(canvas_.begin() + static_cast<std::ptrdiff_t>(Pixel(desc.Left, desc.Top + y)),
                            desc.Width, 0u);
        } else if (disposal == DISPOSE_PREVIOUS) {
            canvas_ = std::move(before);
        }
        control_.reset();  // a control block applies to the next frame only
        return std::nullopt;
    }

    // Gives the image row for each line as it comes from the file. Interlaced images come in four
    // passes: for height 10 the order is 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    static std::vector<int> RowOrder(int height, bool interlaced) {
        std::vector<int> rows;
        rows.reserve(static_cast<std::size_t>(height));
        if (!interlaced) {
            for (int y = 0; y < height; ++y)
                rows.push_back(y);
            return rows;
        }
        constexpr int kStart[] = {0, 4, 2, 1};
        constexpr int kStep[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = kStart[pass]; y < height; y += kStep[pass])
                rows.push_back(y);
        return rows;
    }

    std::size_t Pixel(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    GifFileType* gif_;
    const GifLimits& limits_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> canvas_;
    std::optional<GraphicsControlBlock> control_;
    std::shared_ptr<GifAnimation> animation_ = std::make_shared<GifAnimation>();
};

}  // namespace

GifDecodeResult GifDecoder::Decode(std::span<const std::uint8_t> bytes, const GifLimits& limits) {
    if (bytes.size() > limits.maxInputBytes)
        return {nullptr, "file of " + std::to_string(bytes.size()) + " bytes is beyond the limit"};
    // The length test comes first so memcmp never reads past a shorter buffer.
    if (bytes.size() < 6 ||
        (std::memcmp(bytes.data(), "GIF87a", 6) != 0 && std::memcmp(bytes.data(), "GIF89a", 6) != 0))
        return {nullptr, "not a GIF file"};
    // Declared before the handle so that it outlives it: giflib keeps a pointer to the reader.
    GifMemoryReader reader{bytes};
    int error = 0;
    GifHandle gif(DGifOpen(&reader, &ReadGifBytes, &error));
    if (!gif)
        return {nullptr, GifError("header", error)};
    GifDecoding decoding(gif.get(), limits);
    if (auto why = decoding.Run())
        return {nullptr, *why};
    return {decoding.Result(), {}};
}

}  // namespace engine
