/*
 * Checks the library flag list in its plain and its compressed form. Valid blobs must decode to
 * their flags, and malformed ones must throw WireError. The compressed variants reuse the LZ4
 * block of an encoded list behind hand-built headers, so that only the header differs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/LibraryBlob.h"
#include "net/WireCodec.h"
#include "tests/support/HexBytes.h"

namespace {

std::vector<bool> Flags(std::size_t count) {
    std::vector<bool> flags(count);
    // Sets flags 0, 3, 6 and so on, so a shifted or inverted list does not compare equal.
    for (std::size_t i = 0; i < count; ++i) flags[i] = i % 3 == 0;
    return flags;
}

// The LZ4 block of a compressed blob, behind its 11-byte header.
Bytes BlockOf(const Bytes& blob) {
    return Bytes(blob.begin() + 11, blob.end());
}

// The same block behind an ext 8 header whose length prefix is the given integer bytes.
Bytes Ext8(const std::string& length, const Bytes& block) {
    const Bytes prefix = Hex(length);
    // The size byte covers prefix and block but not the type 99, so the two together must stay
    // within 255 bytes.
    Bytes blob = {0xC7, static_cast<std::uint8_t>(prefix.size() + block.size()), 99};
    blob.insert(blob.end(), prefix.begin(), prefix.end());
    blob.insert(blob.end(), block.begin(), block.end());
    return blob;
}

struct BlobCase {
    std::string Name;
    std::function<Bytes()> Blob;
    // No value stands for a nil list, not for a failed read.
    std::optional<std::vector<bool>> Expected;
};

TEST(LibraryBlob, DecodesThePlainAndTheCompressedFormToItsFlags) {
    const Bytes hundred = EncodeLibraryBlob(Flags(100));
    const std::vector<BlobCase> cases = {
        {"40 flags travel plain", [] { return EncodeLibraryBlob(Flags(40)); }, Flags(40)},
        {"100 flags travel compressed", [&] { return hundred; }, Flags(100)},
        {"a fixint length prefix behind an ext 8", [&] { return Ext8("67", BlockOf(hundred)); }, Flags(100)},
        {"a uint 16 length prefix", [&] { return Ext8("CD 00 67", BlockOf(hundred)); }, Flags(100)},
        {"the empty list", [] { return Hex("90"); }, std::vector<bool>{}},
        {"a nil list", [] { return Hex("C0"); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DecodeLibraryBlob(c.Blob()), c.Expected);
    }

    const Bytes forty = EncodeLibraryBlob(Flags(40));
    EXPECT_EQ(forty, ToWire(Flags(40)));
    // Three bytes of array header, needed above 15 elements, and one byte for each flag.
    EXPECT_EQ(forty.size(), 43u);
    EXPECT_EQ(ToHex(Bytes(hundred.begin(), hundred.begin() + 1)), "C9");
    // Skips the four size bytes: 63 is type 99, and D2 00 00 00 67 declares 103 unpacked bytes, 3
    // of header and 100 flags.
    EXPECT_EQ(ToHex(Bytes(hundred.begin() + 5, hundred.begin() + 11)), "63 D2 00 00 00 67");
}

TEST(LibraryBlob, AMalformedBlobFailsTheReadWithoutUnpackingPastItsBounds) {
    const Bytes block = BlockOf(EncodeLibraryBlob(Flags(100)));
    // The block unpacks to 103 bytes (67), so 104 and 102 must both fail: the declared length has
    // to match exactly. FF is -1, and the last two are readable values of the wrong type.
    const std::vector<std::pair<std::string, Bytes>> cases = {
        {"no bytes", {}},
        {"a declared length one past what the block unpacks to", Ext8("68", block)},
        {"a declared length one short of it", Ext8("66", block)},
        {"a truncated block", Ext8("67", Bytes(block.begin(), block.end() - 4))},
        {"a declared length beyond any answer", Ext8("D2 7F FF FF FF", block)},
        {"a negative declared length", Ext8("FF", block)},
        {"a list of integers", Hex("92 01 02")},
        {"a byte array in place of the list", Hex("C4 01 00")},
    };
    for (const auto& [name, blob] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(DecodeLibraryBlob(blob), WireError);
    }
}

}  // namespace
