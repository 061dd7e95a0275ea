/*
 * Feeds the client answers it cannot read and checks that the call throws and that exactly one
 * error line names the call and the place where reading stopped. The first test sends raw
 * documents with bad counts, types or sizes, an oversized token and a transport failure. The
 * second sends a well-formed envelope whose record key is unknown, to calls for which an empty
 * answer would count as success. Both loops clear the log, script the server and only then await
 * the call, so the logged lines belong to that case alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/AccountRecords.h"
#include "net/AccountService.h"
#include "net/HomeService.h"
#include "net/InnRecords.h"
#include "net/InnService.h"
#include "net/MessageBody.h"
#include "net/WireError.h"
#include "net/WireWriter.h"
#include "platform/log/Log.h"
#include "platform/rpc/StatusCode.h"
#include "tests/support/game/GameServerFixture.h"

namespace {

using plat::log::Level;

constexpr std::size_t kMiB = 1024 * 1024;

// Appends a format byte and the value in big-endian order, as MessagePack wants it: format 0xdd
// with value 1 gives dd 00 00 00 01.
void Put32(Bytes& out, std::uint8_t format, std::uint32_t value) {
    out.push_back(format);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A response envelope around a login snapshot whose unit list starts with the given header and elements.
Bytes SnapshotWithUnits(std::uint32_t count, const Bytes& elements) {
    // The headers promise six envelope elements and, with 0xdc 00 1a, a record of twenty-six
    // fields, but the document ends after the units. It can never be read to its end, so a case
    // relies on the reader stopping at the units or earlier.
    Bytes doc = {0x96, 0x00, 0x92, 0x1f, 0xdc, 0x00, 0x1a, 0x04, 0xc0};
    // 0xdd is the array header with a 32-bit count. The count is written as given and need not
    // agree with the elements that follow.
    Put32(doc, 0xdd, count);
    doc.insert(doc.end(), elements.begin(), elements.end());
    return doc;
}

std::string Body(const Bytes& document) {
    const Bytes body = FrameBody(document);
    // Copied by length, so zero bytes in the framed body survive in the string.
    return std::string(body.begin(), body.end());
}

struct Hostile {
    std::string Name;
    std::function<void(GameTestServer&)> Script;
    std::function<plat::Task<>()> Call;
    std::string Line;  // what the client logs: the call, and where the answer broke
};

// Drops the typed result so that the call fits Hostile::Call; an exception still reaches the test.
plat::Task<> Start() {
    auto call = Service::Start();
    co_await call;
}

plat::Task<> Register() {
    auto call = Service::UserRegist1("uid", "id-token");
    co_await call;
}

using HostileAnswer = GameServerFixture;

TEST_F(HostileAnswer, AnAnswerThatCannotBeReadFailsTheCallAndTheLogNamesTheCallAndTheField) {
    // Twice the 1 MiB a field may hold. It is declared ahead of the table because one script
    // captures it by reference.
    UserRegist1Res hugeToken;
    hugeToken.Token = std::string(2 * kMiB, 't');
    // The unit cases reach different limits. A count of 0xffffffff over 1 MiB of one-byte units
    // exceeds the bytes that are left. A count of exactly 1 MiB passes that check but would need
    // too much memory once decoded. The 60 MiB document is refused by its declared length before
    // any field is read, so its message names no field.
    const std::vector<Hostile> cases = {
        {"a unit count far beyond the answer",
         [](auto& s) { s.template On<StartReq>().Raw(Body(SnapshotWithUnits(0xffffffffu, Bytes(kMiB, 0x90)))); }, Start,
         "Start: the answer cannot be read at ProtocolRes.Res > StartRes.Units: a count of more elements than the "
         "rest of the document can hold"},
        {"an honest count of empty units",
         [](auto& s) { s.template On<StartReq>().Raw(Body(SnapshotWithUnits(kMiB, Bytes(kMiB, 0x90)))); }, Start,
         "Start: the answer cannot be read at ProtocolRes.Res > StartRes.Units: the decoded values would take more "
         "memory than a document of this size may"},
        {"60 MiB packed into a small body",
         [](auto& s) { s.template On<StartReq>().Raw(Body(SnapshotWithUnits(0xffffffffu, Bytes(60 * kMiB, 0x90)))); },
         Start, "Start: the answer cannot be read: compressed body declares a length out of range"},
        {"a string where a unit's serial number stands",
         [](auto& s) {
             // One unit with one field, the string "x", where the serial number should be an
             // integer.
             s.template On<StartReq>().Raw(Body(SnapshotWithUnits(1, {0x91, 0xa1, 'x'})));
         },
         Start,
         "Start: the answer cannot be read at ProtocolRes.Res > StartRes.Units > UnitData.UnitSN: expected an "
         "integer, found a string"},
        {"a 2 MiB token", [&](auto& s) { s.template On<UserRegist1Req>().Reply(0, hugeToken); }, Register,
         "UserRegist1: the answer cannot be read at ProtocolRes.Res > UserRegist1Res.Token: a string or byte array "
         "longer than the 1 MiB a field may hold"},
        {"no connection", [](auto& s) { s.template On<UserRegist1Req>().Status(plat::rpc::StatusCode::Unavailable); },
         Register, "UserRegist1: /IGameService/Request failed: Unavailable"},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.Name);
        Log().Clear();
        c.Script(server);
        EXPECT_ANY_THROW(Await(c.Call()));
        // Comparing the whole list also catches a second line for the same failure.
        EXPECT_EQ(Log().Lines(Level::Error), std::vector<std::string>{c.Line});
    }
    Log().ExpectNoSecrets({hugeToken.Token.substr(0, 64)});
}

// A response envelope of result 0 whose record carries a key that no record of the union has.
Bytes UnknownRecord() {
    WireWriter w;
    w.Array(6);
    w.Int(std::int16_t{0});
    w.Array(2);
    // Apart from this key the document is well formed, so the failure can only come from the key.
    w.Int(std::int32_t{9999});
    w.Array(1);
    w.Int(std::int32_t{1});
    // Completes the six elements announced above: the result, the key and record pair, and four
    // flags.
    for (int flag = 0; flag < 4; ++flag) w.Bool(false);
    return w.Finish();
}

// Does for any callable what Start and Register do for theirs. The closure has to outlive the
// task, which reads call from it.
template <class Call>
std::function<plat::Task<>()> Discarding(Call call) {
    return [call]() -> plat::Task<> {
        auto sent = call();
        co_await sent;
    };
}

// Read as nothing, such a record made these calls' empty successes: the inn level raised without an inn
// record, the consent and the flags taken as stored.
TEST_F(HostileAnswer, ARecordWithAKeyNoRecordHasFailsTheCallInsteadOfPassingForAnEmptySuccess) {
    SignInPlayer(400000000099, "unkn0wn-key-t0k");
    struct Unknown {
        // Also the start of the expected log line, so it must be the call's name exactly as the
        // client logs it.
        std::string Name;
        std::function<void(GameTestServer&)> Script;
        std::function<plat::Task<>()> Call;
    };
    const std::vector<Unknown> cases = {
        {"HouseLevelUp", [](auto& s) { s.template On<HouseLevelUpReq>().Document(UnknownRecord()); },
         Discarding([] { return Service::HouseLevelUp(); })},
        {"HouseGet", [](auto& s) { s.template On<HouseGetReq>().Document(UnknownRecord()); },
         Discarding([] { return Service::HouseGet(); })},
        {"KiyakuUp", [](auto& s) { s.template On<KiyakuUpReq>().Document(UnknownRecord()); },
         Discarding([] { return Service::KiyakuUp(1); })},
        {"BirthUp", [](auto& s) { s.template On<BirthUpReq>().Document(UnknownRecord()); },
         Discarding([] { return Service::BirthUp(2000, 1); })},
        {"PlayerPropertyUp", [](auto& s) { s.template On<PlayerPropertyUpReq>().Document(UnknownRecord()); },
         Discarding([] { return Service::PlayerPropertyUp("Prologue1", 200); })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Log().Clear();
        c.Script(server);
        EXPECT_ANY_THROW(Await(c.Call()));
        EXPECT_EQ(Log().Lines(Level::Error),
                  std::vector<std::string>{c.Name + ": the answer cannot be read at ProtocolRes.Res: a record key "
                                                    "that no record of the union has"});
    }
}

}  // namespace
