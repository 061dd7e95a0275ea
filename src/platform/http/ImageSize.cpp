/*
 * Finds the pixel size of a PNG or JPEG in its leading bytes. ReadImageSize picks the reader by
 * signature, and both readers pass what they find through Checked.
 */
#include "platform/http/ImageSize.h"

#include <cstdint>

namespace plat::http {
namespace {

// Big-endian: 0x01 0x90 gives 400. The caller must have checked that n bytes exist at this offset.
// The cast keeps bytes from 0x80 up from being sign-extended.
uint32_t Be(std::string_view b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

// PNG fields are 32 bits wide, and a value above INT32_MAX would not fit the int members.
std::optional<ImageSize> Checked(uint32_t width, uint32_t height) {
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) return std::nullopt;
    return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<ImageSize> ReadPng(std::string_view b) {
    // signature, then the first chunk: length, "IHDR", width, height
    if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
    return Checked(Be(b, 16, 4), Be(b, 20, 4));
}

// The three exceptions lie in the range but mark Huffman tables, a reserved extension and
// arithmetic coding settings.
bool IsFrameHeader(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<ImageSize> ReadJpeg(std::string_view b) {
    size_t at = 2;
    while (at + 1 < b.size()) {
        if (static_cast<uint8_t>(b[at]) != 0xFF) return std::nullopt;
        auto marker = static_cast<uint8_t>(b[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt;           // end or scan before a frame
        if (at + 2 > b.size()) return std::nullopt;
        uint32_t length = Be(b, at, 2);
        if (length < 2) return std::nullopt;
        if (IsFrameHeader(marker)) {
            // length, precision, height, width
            if (length < 7 || at + 7 > b.size()) return std::nullopt;
            return Checked(Be(b, at + 5, 2), Be(b, at + 3, 2));
        }
        // The length counts its own two bytes, so this lands on the next marker.
        at += length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImageSize> ReadImageSize(std::string_view bytes) {
    static constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
    if (bytes.substr(0, 8) == kPng) return ReadPng(bytes);
    if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xD8)
        return ReadJpeg(bytes);
    return std::nullopt;
}

}  // namespace plat::http
