/*
 * Bounds the memory that decoding a server answer may take, whatever the answer claims about
 * itself. The tests build documents, frame them with FrameBody and decode them inside a PeakScope,
 * then check the error, its path and the peak in bytes. Hostile shapes cover false counts, honest
 * but expanding lists, oversized bodies and long strings. Two more decodes, at the field limit and
 * with a large snapshot, show that permitted data still passes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/AccountRecords.h"
#include "net/MessageBody.h"
#include "net/ProtocolRes.h"
#include "net/StartRes.h"
#include "net/WireCodec.h"
#include "net/WireError.h"
#include "tests/support/CountingAllocator.h"

namespace {

using counting_allocator::PeakScope;

constexpr std::size_t kMiB = 1024 * 1024;

// Writes the format byte and the value with its high byte first, as MessagePack requires: 0xdd
// with 0x00100000 gives dd 00 10 00 00. Callers choose the count freely, so it need not match the
// elements that follow.
void Put32(Bytes& out, std::uint8_t format, std::uint32_t value) {
    out.push_back(format);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A response envelope whose login snapshot's unit list has the given header count and holds `elements`
// empty arrays, each a unit record without fields.
Bytes UnitListBomb(std::uint32_t count, std::size_t elements) {
    // The record is announced as an array of 0x1a = 26 elements, and the unit list is its third.
    // The document stops after the list, so decoding has to fail inside it for the tests to see
    // the path they expect.
    Bytes doc = {0x96, 0x00, 0x92, 0x1f, 0xdc, 0x00, 0x1a, 0x04, 0xc0};
    Put32(doc, 0xdd, count);
    doc.insert(doc.end(), elements, 0x90);
    return doc;
}

struct Outcome {
    std::string Message;
    std::string Path;
    std::size_t PeakBytes = 0;
};

// Decodes a body as the client decodes an answer, and what the attempt held at most.
Outcome DecodeAnswer(const Bytes& body) {
    Outcome outcome;
    // Opened once the body exists, so that the measurement is about decoding.
    PeakScope scope;
    try {
        DecodeBody<std::shared_ptr<ProtocolRes>>(body);
        // A text that no error uses, so an unexpected success shows up in the comparison of
        // messages.
        outcome.Message = "decoded";
    } catch (const WireError& e) {
        outcome.Message = e.what();
        outcome.Path = e.Path();
    }
    outcome.PeakBytes = scope.Bytes();
    return outcome;
}

TEST(WireMemory, ALoginSnapshotWhoseUnitCountExceedsItsBytesFailsBeforeAnyUnitIsMade) {
    // An element takes at least one byte, so a count of 4294967295 cannot fit in the 7 MiB that
    // follow. The header alone is enough to refuse it.
    const std::size_t elements = 7 * kMiB;
    const Bytes body = FrameBody(UnitListBomb(0xffffffffu, elements));
    ASSERT_LT(body.size(), elements / 100) << "the bomb is small on the wire";

    const Outcome o = DecodeAnswer(body);
    EXPECT_EQ(o.Path, "ProtocolRes.Res > StartRes.Units");
    EXPECT_EQ(o.Message, "a count of more elements than the rest of the document can hold");
    // The unpacked document, and nothing for the units.
    EXPECT_LT(o.PeakBytes, elements + kMiB);
}

TEST(WireMemory, AnHonestCountOfEmptyUnitRecordsStopsAtTheDocumentsBudget) {
    // This count is true and passes the check of the previous test, so the budget for decoded
    // values is what has to stop it.
    const std::size_t elements = kMiB;
    const Bytes doc = UnitListBomb(static_cast<std::uint32_t>(elements), elements);
    const Outcome o = DecodeAnswer(FrameBody(doc));
    EXPECT_EQ(o.Path, "ProtocolRes.Res > StartRes.Units");
    EXPECT_EQ(o.Message, "the decoded values would take more memory than a document of this size may");
    // Every unit made would hold some 80 bytes for each byte of the document.
    const std::size_t budget = doc.size() * WireReader::kBudgetFactor + WireReader::kBudgetFloor;
    // The first bound follows from the reader's own constants. The second is half of what the
    // finished units would occupy, which shows that decoding stopped well before the end of the
    // list even if those constants change.
    EXPECT_LT(o.PeakBytes, doc.size() + budget + kMiB);
    EXPECT_LT(o.PeakBytes, elements * (sizeof(std::shared_ptr<UnitData>) + sizeof(UnitData)) / 2);
}

TEST(WireMemory, ABodyDeclaringMoreThanTheDocumentCapFailsBeforeItIsUnpacked) {
    // The 60 MiB answer of one-byte units that a few hundred kilobytes on the wire unpack to.
    const Bytes body = FrameBody(UnitListBomb(0xffffffffu, 60 * kMiB));
    const Outcome o = DecodeAnswer(body);
    EXPECT_EQ(o.Message, "compressed body declares a length out of range");
    // Far below 60 MiB, so the declared length must be refused before a buffer of that size is
    // allocated.
    EXPECT_LT(o.PeakBytes, 64 * 1024u);
}

TEST(WireMemory, AStringFieldLongerThanAFieldMayHoldFailsWithoutBeingCopied) {
    UserRegist1Res account;
    account.UserID = "user";
    account.Token = std::string(2 * kMiB, 't');
    ProtocolRes envelope;
    envelope.Res = std::make_shared<UserRegist1Res>(account);
    const Bytes doc = ToWire(envelope);
    const Outcome o = DecodeAnswer(FrameBody(doc));
    EXPECT_EQ(o.Path, "ProtocolRes.Res > UserRegist1Res.Token");
    EXPECT_EQ(o.Message, "a string or byte array longer than the 1 MiB a field may hold");
    // Leaves room for the unpacked document but not for a second copy of the 2 MiB token.
    EXPECT_LT(o.PeakBytes, doc.size() + 64 * 1024);

    // The limit is inclusive: a token of exactly kMaxFieldSize must come through at full length.
    account.Token = std::string(WireReader::kMaxFieldSize, 't');
    envelope.Res = std::make_shared<UserRegist1Res>(account);
    const auto res = DecodeBody<ProtocolRes>(EncodeBody(envelope));
    EXPECT_EQ(ProtocolCast<UserRegist1Res>(res.Res)->Token.size(), WireReader::kMaxFieldSize) << "at the limit";
}

TEST(WireMemory, NestedListsOfEmptyListsStopAtTheDocumentsBudget) {
    using Nested = std::vector<std::vector<std::vector<std::int32_t>>>;
    struct Case {
        const char* Name;
        // One input byte, 0x90, costs a whole std::vector object in the list. With 0x91 0x90 the
        // inner list also needs storage of its own, so memory grows in many small allocations as
        // well as in one large one.
        std::vector<std::uint8_t> Element;  // one element of the outer list
    };
    const Case cases[] = {{"empty lists", {0x90}}, {"lists of one empty list", {0x91, 0x90}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::size_t elements = kMiB;
        Bytes doc;
        Put32(doc, 0xdd, static_cast<std::uint32_t>(elements));
        for (std::size_t i = 0; i < elements; ++i) doc.insert(doc.end(), c.Element.begin(), c.Element.end());
        PeakScope scope;
        EXPECT_THROW(FromWire<Nested>(doc), WireError);
        // Computed per case, because the budget grows with the document and the second document is
        // nearly twice as long.
        const std::size_t budget = doc.size() * WireReader::kBudgetFactor + WireReader::kBudgetFloor;
        EXPECT_LT(scope.Bytes(), budget + kMiB);
    }
}

// Guards the other side of the budget: a limit tight enough to stop the lists above must still let
// a large account load. Small numbers take one byte each on the wire, so these records expand
// strongly when decoded.
TEST(WireMemory, ARealSizedSnapshotDecodesWithinItsBudget) {
    StartRes snapshot;
    for (std::int64_t i = 0; i < 20000; ++i) {
        snapshot.Units.push_back(std::make_shared<UnitData>(UnitData{i, 1, 1, 0, 0, 0, 0}));
        snapshot.SkillTree.push_back(std::make_shared<SkillTreeData>(SkillTreeData{1, 1, 1}));
    }
    ProtocolRes envelope;
    envelope.Res = std::make_shared<StartRes>(snapshot);
    const auto res = DecodeBody<ProtocolRes>(EncodeBody(envelope));
    const auto decoded = ProtocolCast<StartRes>(res.Res);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Units.size(), 20000u);
    EXPECT_EQ(decoded->SkillTree.size(), 20000u);
}

}  // namespace
