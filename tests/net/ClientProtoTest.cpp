#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/ClientProto.h"
#include "net/FrameRecords.h"
#include "net/InnRecords.h"
#include "net/PartyUnitRecords.h"
#include "net/WireCodec.h"
#include "platform/base/Error.h"
#include "tests/net/HexBytes.h"

namespace {

class FakePlayer final : public EnvelopeSource {
  public:
    std::int64_t Serial = 77;
    std::optional<std::string> AuthToken = "tok";
    std::optional<std::int32_t> Patch = 5;  // nothing: the version table is not loaded
    std::string Version = "1.2.3";

    std::int64_t UserSN() const override { return Serial; }
    std::optional<std::string> Token() const override { return AuthToken; }
    std::int32_t PatchVersion() const override {
        if (!Patch) throw plat::InvalidOperationError("ClientVersionData is not loaded");
        return *Patch;
    }
    std::string ClientVersion() const override { return Version; }
};

std::shared_ptr<IProtocol> Favorite(std::int32_t unitID) {
    auto req = std::make_shared<FavoriteUnitChangeReq>();
    req->UnitID = unitID;
    return req;
}

struct EnvelopeCase {
    std::string Name;
    std::shared_ptr<IProtocol> Record;
    std::function<void(FakePlayer&)> Player;
    std::string Expected;
};

TEST(ClientProto, GameCallsCarryVersionsAndTokenAndOthersSendZeroAndEmpty) {
    const auto same = [](FakePlayer&) {};
    const std::vector<EnvelopeCase> cases = {
        {"ServerTimeGetReq", std::make_shared<ServerTimeGetReq>(), same, "96 4D 92 CD 01 AF 91 0B 0B 00 A0 A0"},
        {"a call below 1000 sends no token even when one is held", std::make_shared<AliveReq>(),
         [](FakePlayer& p) { p.Patch.reset(); }, "96 4D 92 CD 02 13 91 0A 0B 00 A0 A0"},
        {"a game call", Favorite(7), same, "96 4D 92 CC 8D 92 CD 03 ED 07 0B 05 A5 31 2E 32 2E 33 A3 74 6F 6B"},
        {"1016 counts as a game call", std::make_shared<TrainingCheckTimeReq>(), same,
         "96 4D 92 CC BF 91 CD 03 F8 0B 05 A5 31 2E 32 2E 33 A3 74 6F 6B"},
        {"a null token goes as nil", Favorite(7), [](FakePlayer& p) { p.AuthToken.reset(); },
         "96 4D 92 CC 8D 92 CD 03 ED 07 0B 05 A5 31 2E 32 2E 33 C0"},
        {"no version row for OS 11 sends 0", Favorite(7), [](FakePlayer& p) { p.Patch = 0; },
         "96 4D 92 CC 8D 92 CD 03 ED 07 0B 00 A5 31 2E 32 2E 33 A3 74 6F 6B"},
        {"an unregistered device sends -1", std::make_shared<AliveReq>(), [](FakePlayer& p) { p.Serial = -1; },
         "96 FF 92 CD 02 13 91 0A 0B 00 A0 A0"},
        {"a record without a key goes as nil", std::make_shared<LibraryEnemyGetReq>(), same,
         "96 4D C0 0B 05 A5 31 2E 32 2E 33 A3 74 6F 6B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FakePlayer player;
        c.Player(player);
        EXPECT_EQ(ToHex(ToWire(ClientProto::Req(c.Record, player))), ToHex(Hex(c.Expected)));
    }
}

TEST(ClientProto, AGameCallWithoutTheVersionTableFailsAndMakesNoEnvelope) {
    FakePlayer player;
    player.Patch.reset();
    std::optional<ProtocolReq> envelope;
    EXPECT_THROW(envelope = ClientProto::Req(Favorite(1), player), plat::InvalidOperationError);
    EXPECT_FALSE(envelope.has_value());
}

TEST(ClientProto, ReadsTheInstalledSourceAndAFreshInstallWithoutOne) {
    ClientProto::SetSource(nullptr);
    EXPECT_EQ(ToHex(ToWire(ClientProto::Req(std::make_shared<AliveReq>()))), "96 FF 92 CD 02 13 91 0A 0B 00 A0 A0");
    EXPECT_THROW(ClientProto::Req(Favorite(1)), plat::InvalidOperationError);

    FakePlayer player;
    ClientProto::SetSource(&player);
    const ProtocolReq req = ClientProto::Req(Favorite(1));
    ClientProto::SetSource(nullptr);
    EXPECT_EQ(req.UserSN, 77);
    EXPECT_EQ(req.AuthToken, "tok");
    EXPECT_EQ(req.PatchVersion, 5);
}

}  // namespace
