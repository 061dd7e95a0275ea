/*
 * Builds minimal PNG and JPEG byte strings that declare a given size but hold no pixels. Both
 * makers write their numbers through PutBe, and PutChunk adds the PNG framing.
 */
#include "tests/support/content/TestImages.h"

#include <array>
#include <cstdint>

namespace plat::testing {
namespace {

void PutBe(std::string& out, uint32_t v, int bytes) {
    // Highest byte first: 300 in 2 bytes gives 01 2C.
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint32_t Crc32(const std::string& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : data) {
        // Without the cast a signed char such as 0x89 would extend its sign into the upper bits.
        crc ^= static_cast<uint8_t>(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

void PutChunk(std::string& out, const std::string& type, const std::string& data) {
    PutBe(out, static_cast<uint32_t>(data.size()), 4);
    out += type + data;
    // The checksum covers type and data, whereas the length counts data alone.
    PutBe(out, Crc32(type + data), 4);
}

}  // namespace

std::string MakePng(int width, int height) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    PutBe(ihdr, static_cast<uint32_t>(width), 4);
    PutBe(ihdr, static_cast<uint32_t>(height), 4);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, deflate, no filter, no interlace
    PutChunk(png, "IHDR", ihdr);
    PutChunk(png, "IEND", "");
    return png;
}

std::string MakeJpeg(int width, int height) {
    std::string jpeg("\xFF\xD8", 2);
    jpeg += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    jpeg += std::string("\xFF\xC0\x00\x11\x08", 5);
    // Height comes first, unlike in PNG, and two bytes limit each side to 65535.
    PutBe(jpeg, static_cast<uint32_t>(height), 2);
    PutBe(jpeg, static_cast<uint32_t>(width), 2);
    jpeg += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    jpeg += std::string("\xFF\xD9", 2);
    return jpeg;
}

}  // namespace plat::testing
