/*
 * Walks the blocks of a GIF to collect its screen size and one delay per image, stepping over
 * colour tables and pixel data. ReadGifInfo moves a Cursor from the header to the trailer block,
 * and each short read turns into an error text through Fail.
 */
#include "platform/gif/GifReader.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace plat {
namespace {

// Frames that ask for under 20 ms are shown for 100 ms, as viewers do.
constexpr int kMinDelayCs = 2;
constexpr int kDefaultDelayCs = 10;

// Reads forward only. at_ never exceeds the size of bytes_, so the subtraction in Skip cannot
// wrap.
class Cursor {
  public:
    explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    std::optional<uint8_t> Byte() {
        if (at_ >= bytes_.size()) return std::nullopt;
        return bytes_[at_++];
    }
    std::optional<int> Word() {  // little-endian 16 bits
        auto lo = Byte();
        auto hi = Byte();
        if (!lo || !hi) return std::nullopt;
        return *lo | *hi << 8;
    }
    bool Skip(size_t n) {
        if (bytes_.size() - at_ < n) return false;
        at_ += n;
        return true;
    }
    // Data sub-blocks up to and including the empty one that ends them.
    bool SkipSubBlocks() {
        for (;;) {
            auto n = Byte();
            if (!n) return false;
            if (*n == 0) return true;
            if (!Skip(*n)) return false;
        }
    }
    // Compares from the start of the data, wherever the cursor stands, and does not move it.
    bool StartsWith(std::string_view s) const {
        return bytes_.size() >= s.size() && std::equal(s.begin(), s.end(), bytes_.begin());
    }

  private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

// The top bit tells whether a table follows, and the low three bits n give 2^(n+1) entries of
// three bytes: 0xF7 means 3 << 8, or 768 bytes.
size_t ColorTableBytes(uint8_t packed) {
    return packed & 0x80 ? 3u << ((packed & 7) + 1) : 0;
}

// Drops the delays gathered so far, so a file broken halfway offers no frames; a size already read
// stays.
GifInfo Fail(GifInfo info, std::string why) {
    info.Error = std::move(why);
    info.FrameDelaysMs.clear();
    return info;
}

}  // namespace

GifInfo ReadGifInfo(std::span<const uint8_t> bytes) {
    GifInfo info;
    Cursor in(bytes);
    if (!in.StartsWith("GIF87a") && !in.StartsWith("GIF89a")) return Fail(info, "not a GIF file");
    in.Skip(6);
    auto width = in.Word();
    auto height = in.Word();
    auto packed = in.Byte();
    // The two skipped bytes are the background colour index and the pixel aspect ratio.
    if (!width || !height || !packed || !in.Skip(2) || !in.Skip(ColorTableBytes(*packed)))
        return Fail(info, "truncated header");
    info.Width = *width;
    info.Height = *height;
    // Holds for the next image only, and is cleared once that image has used it.
    int delayCs = 0;
    for (;;) {
        auto block = in.Byte();
        if (!block) return Fail(info, "truncated before the trailer");
        if (*block == 0x3B) break;
        if (*block == 0x21) {
            auto label = in.Byte();
            if (!label) return Fail(info, "truncated extension");
            if (*label == 0xF9) {  // graphic control: size 4, flags, delay, transparent index
                auto size = in.Byte();
                auto flags = in.Byte();
                auto delay = in.Word();
                if (!size || *size != 4 || !flags || !delay || !in.Skip(1)) return Fail(info, "bad graphic control");
                delayCs = *delay;
            }
            if (!in.SkipSubBlocks()) return Fail(info, "truncated extension");
        } else if (*block == 0x2C) {
            if (!in.Skip(8)) return Fail(info, "truncated image");  // position and size
            auto imagePacked = in.Byte();
            if (!imagePacked || !in.Skip(ColorTableBytes(*imagePacked)) || !in.Byte() || !in.SkipSubBlocks())
                return Fail(info, "truncated image");
            // Hundredths of a second become milliseconds: 7 gives 70, while 0 and 1 give 100.
            info.FrameDelaysMs.push_back((delayCs < kMinDelayCs ? kDefaultDelayCs : delayCs) * 10);
            delayCs = 0;
        } else {
            return Fail(info, "unknown block");
        }
    }
    if (info.FrameDelaysMs.empty()) return Fail(info, "no image");
    return info;
}

}  // namespace plat
