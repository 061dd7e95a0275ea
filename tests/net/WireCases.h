#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "net/WireCodec.h"
#include "tests/support/HexBytes.h"

// Tables of codec cases: values with the exact bytes they encode to, and documents with what reading them
// must give.

// Encodes a copy of the value.
template <class T>
std::function<Bytes()> Encoded(T value) {
    return [value] { return ToWire(value); };
}

// Encodes a fresh T after fill has set its fields.
template <class T>
std::function<Bytes()> Encoded(std::function<void(T&)> fill) {
    return [fill] {
        T value;
        fill(value);
        return ToWire(value);
    };
}

struct EncodeCase {
    std::string Name;
    std::function<Bytes()> Encode;
    std::string Expected;  // in hex
};

inline void ExpectEncodings(const std::vector<EncodeCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ToHex(c.Encode()), ToHex(Hex(c.Expected)));
    }
}

struct ReadCase {
    std::string Name;
    std::string Document;  // in hex
    std::function<void(const Bytes&)> Check;
};

inline void CheckReads(const std::vector<ReadCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Check(Hex(c.Document));
    }
}
