/*
 * Converts bytes to padded Base64 text and back through one alphabet and a reverse table built
 * from it at compile time, so the two directions cannot drift apart. Both work on groups of three
 * bytes and four characters, packed into the top-aligned low 24 bits of an integer.
 */
#include "platform/storage/Base64.h"

#include <algorithm>
#include <array>

namespace plat::storage {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Bytes outside the alphabet, '=' included, keep -1, which is how Decode spots them.
constexpr std::array<int8_t, 256> MakeReverse() {
    std::array<int8_t, 256> reverse{};
    reverse.fill(-1);
    for (size_t i = 0; i < kAlphabet.size(); ++i) reverse[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return reverse;
}
constexpr auto kReverse = MakeReverse();

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t group = uint32_t{bytes[i]} << 16;
        if (n > 1) group |= uint32_t{bytes[i + 1]} << 8;
        if (n > 2) group |= bytes[i + 2];
        // One byte 0x4D gives n = 1 and group 0x4D0000: indexes 19 and 16, then two pads, "TQ==".
        for (size_t k = 0; k < 4; ++k) text += k <= n ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=';
    }
    return text;
}

std::optional<std::vector<uint8_t>> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        size_t padding = 0;
        // Padding counts only in the last group; an '=' anywhere else reaches the table lookup and
        // is refused. "TQ==" has padding 2, so two characters are read and one byte comes out.
        if (last && text[i + 3] == '=') padding = text[i + 2] == '=' ? 2 : 1;
        uint32_t group = 0;
        for (size_t k = 0; k < 4 - padding; ++k) {
            int8_t v = kReverse[static_cast<uint8_t>(text[i + k])];
            if (v < 0) return std::nullopt;
            group |= uint32_t(v) << (18 - 6 * k);
        }
        // Bits below the last whole byte must be zero, so every value has one spelling.
        if ((padding == 1 && (group & 0xFF)) || (padding == 2 && (group & 0xFFFF))) return std::nullopt;
        bytes.push_back(uint8_t(group >> 16));
        if (padding < 2) bytes.push_back(uint8_t(group >> 8));
        if (padding < 1) bytes.push_back(uint8_t(group));
    }
    return bytes;
}

}  // namespace plat::storage
