/*
 * Converts between hex text and bytes, pairing digits on the way in and writing upper-case,
 * space-separated pairs on the way out.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// "96 7B 92" <-> bytes, for tests that compare documents byte for byte.
inline std::vector<std::uint8_t> Hex(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    // The first digit of a pair waits here; -1 means none is waiting.
    int high = -1;
    for (char c : text) {
        int v;
        if (c >= '0' && c <= '9') {
            v = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            v = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            v = c - 'a' + 10;
        } else {
            // Other characters are skipped even between two digits, so "9 6" also gives 0x96.
            continue;
        }
        if (high < 0) {
            high = v;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return bytes;
}

inline std::string ToHex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t b : bytes) {
        if (!text.empty()) text += ' ';
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}
