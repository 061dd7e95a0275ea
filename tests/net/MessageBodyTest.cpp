/*
 * These tests pin down how a MessagePack document becomes a message body and back. Documents under
 * 64 bytes travel unchanged, and from 64 bytes on they become an extension of type 99 that holds
 * the unpacked length followed by one LZ4 block. Encoding is checked against exact bytes, while
 * decoding is checked with hand-built bodies that use other valid forms or contradictory lengths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/FrameRecords.h"
#include "net/MessageBody.h"
#include "net/ProtocolReq.h"
#include "net/ProtocolRes.h"
#include "tests/support/HexBytes.h"

namespace {

// A string document of exactly `size` bytes (str 8: two header bytes).
Bytes DocumentOf(std::size_t size) {
    // The two-byte header holds for texts of 32 to 255 characters, so size has to lie between 34
    // and 257.
    return ToWire(std::string(size - 2, 'x'));
}

// 63 is the largest size that stays plain. The heartbeat reads as [123, [531, [10]], 11, 0, "",
// ""], twelve bytes in all.
TEST(MessageBody, DocumentsBelow64BytesTravelPlain) {
    const Bytes doc = DocumentOf(63);
    EXPECT_EQ(FrameBody(doc), doc);

    const Bytes heartbeat =
        EncodeBody(ProtocolReq(123, std::make_shared<AliveReq>(), 11, 0, std::string(), std::string()));
    EXPECT_EQ(ToHex(heartbeat), "96 7B 92 CD 02 13 91 0A 0B 00 A0 A0");
}

TEST(MessageBody, From64BytesOneLz4BlockTravelsBehindExt32OfType99) {
    const Bytes doc = DocumentOf(64);
    const Bytes body = FrameBody(doc);
    ASSERT_GT(body.size(), 11u);
    // The fixed part is 11 bytes: C9, four length bytes, the type 63 and the five-byte integer D2
    // 00 00 00 40 for 64. The rest is the compressed block.
    const std::size_t c = body.size() - 11;
    // The extension length covers the five-byte integer and the block. The expected header spells
    // out a single length byte, so the sum must stay below 256.
    ASSERT_LT(c + 5, 256u);
    EXPECT_EQ(ToHex(Bytes(body.begin(), body.begin() + 11)),
              "C9 00 00 00 " + ToHex(Bytes{static_cast<std::uint8_t>(c + 5)}) + " 63 D2 00 00 00 40");

    Bytes scratch;
    const auto back = UnframeBody(body, scratch);
    EXPECT_EQ(Bytes(back.begin(), back.end()), doc);
}

TEST(MessageBody, LargeEnvelopesRoundTripThroughTheBlock) {
    ProtocolReq padded(1, std::make_shared<AliveReq>(), 11, 0, std::string(5000, 'v'), std::nullopt);
    const Bytes body = EncodeBody(padded);
    EXPECT_EQ(body[0], 0xC9);
    const auto back = DecodeBody<ProtocolReq>(body);
    EXPECT_EQ(back.ClientVersion, padded.ClientVersion);
    EXPECT_FALSE(back.AuthToken.has_value());
    EXPECT_NE(ProtocolCast<AliveReq>(back.Req), nullptr);
}

// [-1043, [532, [10]], false, true, false, false]: 14 bytes, and as one LZ4 block of literals (E0 + the bytes).
const std::string kEnvelope = "96 D1 FB ED 92 CD 02 14 91 0A C2 C3 C2 C2";
// Built at start-up from kEnvelope, which must stay defined above it in this file. The result is
// 16 bytes, 1 for n, 1 for the token and 14 literals, which is what lets it fit a fixext 16.
const std::string kBlock = "0E E0 " + kEnvelope;  // fixint n = 14, then the block

TEST(MessageBody, DecodingTakesAnyExtFormOfType99AndAnyIntegerLength) {
    const std::vector<std::pair<std::string, std::string>> bodies = {
        {"fixext 16", "D8 63 " + kBlock},
        {"ext 8", "C7 10 63 " + kBlock},
        {"ext 16", "C8 00 10 63 " + kBlock},
        {"ext 32", "C9 00 00 00 10 63 " + kBlock},
        {"ext 8, n as uint 16", "C7 12 63 CD 00 0E E0 " + kEnvelope},
        {"plain", kEnvelope},
    };
    for (const auto& [name, body] : bodies) {
        SCOPED_TRACE(name);
        const auto res = DecodeBody<ProtocolRes>(Hex(body));
        EXPECT_EQ(res.Result, -1043);
        EXPECT_NE(res.ResAs<AliveRes>(), nullptr);
        EXPECT_TRUE(res.IsNewVersion);
    }
}

// Apart from the oversized extension, the outer lengths match their contents, so a case fails on
// its inner length or block. The length of 65536, for example, cannot come from a 15-byte block,
// since LZ4 expands by at most about 255 times.
TEST(MessageBody, HostileBodiesFailCleanlyWithoutLargeAllocations) {
    const std::vector<std::pair<std::string, std::string>> bodies = {
        {"negative length", "C7 10 63 FF E0 " + kEnvelope},
        {"length beyond the cap", "C7 14 63 D2 04 00 00 01 E0 " + kEnvelope},
        {"length of 2^40", "C7 18 63 CF 00 00 01 00 00 00 00 00 E0 " + kEnvelope},
        {"length more than the block can hold", "C7 14 63 D2 00 01 00 00 E0 " + kEnvelope},
        {"length longer than the block unpacks to", "C7 10 63 14 E0 " + kEnvelope},
        {"length shorter than the block unpacks to", "C7 10 63 0A E0 " + kEnvelope},
        {"truncated block", "C7 08 63 0E E0 96 D1 FB ED 92 CD"},
        {"extension longer than the body", "C9 00 01 00 00 63 0E E0 96"},
        {"length not an integer", "C7 02 63 A1 31"},
        {"empty extension", "C7 00 63"},
        {"empty body", ""},
    };
    for (const auto& [name, body] : bodies) {
        SCOPED_TRACE(name);
        EXPECT_THROW(DecodeBody<ProtocolRes>(Hex(body)), WireError);
    }
}

}  // namespace
