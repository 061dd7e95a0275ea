/*
 * Checks which types GeneratedResolver has formatters for and that a formatter follows the record
 * layout on the wire. Lookup goes by static type through one shared instance, and a null answer
 * means that the type belongs to another registry. The last test writes and reads a record
 * directly through its formatter.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/DeviceCode.h"
#include "net/FrameRecords.h"
#include "net/GeneratedResolver.h"
#include "net/PartyUnitRecords.h"
#include "net/ProtocolReq.h"
#include "net/ReqAndRes.h"
#include "net/Result.h"
#include "tests/support/HexBytes.h"
#include "tests/support/SampleRecords.h"

namespace {

const GeneratedResolver& Resolver() {
    return GeneratedResolver::Instance();
}

TEST(GeneratedResolver, ServesTheGameWireTypesWithOneFormatterEach) {
    // Compares the pointers, so two lookups must give the same formatter object and not merely
    // equal ones.
    EXPECT_EQ(Resolver().GetFormatter<ServerTimeGetRes>(), Resolver().GetFormatter<ServerTimeGetRes>());
    EXPECT_NE(Resolver().GetFormatter<ProtocolReq>(), nullptr);
    EXPECT_NE(Resolver().GetFormatter<SampleUnit>(), nullptr);
    EXPECT_NE(Resolver().GetFormatter<std::vector<std::shared_ptr<SampleUnit>>>(), nullptr);
    EXPECT_NE(Resolver().GetFormatter<std::vector<std::int64_t>>(), nullptr);
    // The extra parentheses keep the comma between the map's type arguments from splitting the
    // macro's argument in two.
    EXPECT_NE((Resolver().GetFormatter<std::map<std::int64_t, std::int32_t>>()), nullptr);
    EXPECT_NE(Resolver().GetFormatter<std::shared_ptr<IProtocol>>(), nullptr);
    EXPECT_NE(Resolver().GetFormatter<ProtocolID>(), nullptr);
    EXPECT_NE(Resolver().GetFormatter<Device>(), nullptr);
    // A record outside the union still has its layout here.
    EXPECT_NE(Resolver().GetFormatter<LibraryEnemyGetRes>(), nullptr);
}

TEST(GeneratedResolver, AnswersNothingForTypesOfTheLaterRegistries) {
    EXPECT_EQ(Resolver().GetFormatter<std::string>(), nullptr);
    EXPECT_EQ(Resolver().GetFormatter<std::int32_t>(), nullptr);
    EXPECT_EQ(Resolver().GetFormatter<plat::DateTimeOffset>(), nullptr);
    // Lists are served by element type: vectors of SampleUnit pointers and of int64 have a
    // formatter here, a vector of strings does not.
    EXPECT_EQ(Resolver().GetFormatter<std::vector<std::string>>(), nullptr);
    EXPECT_EQ(Resolver().GetFormatter<Result>(), nullptr);
}

TEST(GeneratedResolver, FormattersWriteAndReadTheRecordLayout) {
    WireWriter w;
    Resolver().GetFormatter<ReqAndRes>()->Serialize(w, ReqAndRes{});
    EXPECT_EQ(ToHex(w.Finish()), "90");

    // An array of three, 1, [2, 3] and "a", read into a record with no fields. Each element, the
    // nested array included, must be skipped in full so that the reader ends after the last byte
    // and whatever follows would be read from the right place.
    const Bytes filled = Hex("93 01 92 02 03 A1 61");
    WireReader r(filled);
    ReqAndRes skipped;
    Resolver().GetFormatter<ReqAndRes>()->Deserialize(r, skipped);
    EXPECT_TRUE(r.AtEnd());
}

}  // namespace
