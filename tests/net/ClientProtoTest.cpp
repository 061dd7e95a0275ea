/*
 * Checks, byte for byte, the envelope that ClientProto::Req wraps around a record. Each table case
 * takes a default Player, changes it, installs it into the static player, version and application
 * state, and compares the hex of the envelope with the expected bytes. Install has to come before
 * Req, because the envelope's serial, versions and token come from that state and not from the
 * record. The last test covers a lookup that throws.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/master/ClientVersionData.h"
#include "data/player/UserManager.h"
#include "net/ClientProto.h"
#include "net/FrameRecords.h"
#include "net/InnRecords.h"
#include "net/PartyUnitRecords.h"
#include "net/WireCodec.h"
#include "platform/base/Error.h"
#include "platform/device/Application.h"
#include "tests/support/HexBytes.h"

namespace {

// The player and the tables as an envelope reads them.
struct Player {
    std::int64_t Serial = 77;
    std::string Token = "tok";
    std::optional<int> Patch = 5;  // nothing: the version table is not loaded
    std::string Version = "1.2.3";

    void Install() const {
        UserManager::UserSN = Serial;
        UserManager::Token = Token;
        plat::Application::SetVersion(Version);
        if (Patch) {
            // Two rows are loaded so that the choice between them shows: a default player's game
            // call must carry the 5 of the OS 11 row, not the 9 of the OS 1 row.
            ClientVersionData::LoadText(
                R"([{"OS": 1, "PatchVersion": 9, "StoreUrl": ""}, {"OS": 11, "PatchVersion": )" +
                std::to_string(*Patch) + R"(, "StoreUrl": ""}])");
        } else {
            ClientVersionData::Unload();
        }
    }
};

class ClientProtoTest : public ::testing::Test {
  protected:
    // The installed values are static and outlive a test, so they are put back for the next one in
    // the process.
    void TearDown() override {
        UserManager::UserSN = -1;
        UserManager::Token.clear();
        ClientVersionData::Unload();
        plat::Application::SetVersion("1.0.0");
    }
};

std::shared_ptr<IProtocol> Favorite(std::int32_t unitID) {
    auto req = std::make_shared<FavoriteUnitChangeReq>();
    req->UnitID = unitID;
    return req;
}

struct EnvelopeCase {
    std::string Name;
    std::shared_ptr<IProtocol> Record;
    std::function<void(Player&)> Change;
    std::string Expected;
};

TEST_F(ClientProtoTest, GameCallsCarryVersionsAndTokenAndOthersSendZeroAndEmpty) {
    const auto same = [](Player&) {};
    // A game call reads as an array of six: 4D is serial 77, 92 CC 8D 92 CD 03 ED 07 is key 141
    // with the record [1005, 7], 0B is 11, 05 is the patch, then come the strings "1.2.3" and
    // "tok". For a call below 1000 the last three are 00 A0 A0.
    const std::vector<EnvelopeCase> cases = {
        {"ServerTimeGetReq", std::make_shared<ServerTimeGetReq>(), same, "96 4D 92 CD 01 AF 91 0B 0B 00 A0 A0"},
        {"a call below 1000 sends no token even when one is held", std::make_shared<AliveReq>(),
         [](Player& p) { p.Patch.reset(); }, "96 4D 92 CD 02 13 91 0A 0B 00 A0 A0"},
        {"a game call", Favorite(7), same, "96 4D 92 CC 8D 92 CD 03 ED 07 0B 05 A5 31 2E 32 2E 33 A3 74 6F 6B"},
        {"1016 counts as a game call", std::make_shared<TrainingCheckTimeReq>(), same,
         "96 4D 92 CC BF 91 CD 03 F8 0B 05 A5 31 2E 32 2E 33 A3 74 6F 6B"},
        {"no token yet goes as the empty string", Favorite(7), [](Player& p) { p.Token.clear(); },
         "96 4D 92 CC 8D 92 CD 03 ED 07 0B 05 A5 31 2E 32 2E 33 A0"},
        {"no version row for OS 11 sends 0", Favorite(7), [](Player& p) { p.Patch = 0; },
         "96 4D 92 CC 8D 92 CD 03 ED 07 0B 00 A5 31 2E 32 2E 33 A3 74 6F 6B"},
        {"an unregistered device sends -1", std::make_shared<AliveReq>(), [](Player& p) { p.Serial = -1; },
         "96 FF 92 CD 02 13 91 0A 0B 00 A0 A0"},
        {"a record without a key goes as nil", std::make_shared<LibraryEnemyGetReq>(), same,
         "96 4D C0 0B 05 A5 31 2E 32 2E 33 A3 74 6F 6B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Player player;
        c.Change(player);
        player.Install();
        EXPECT_EQ(ToHex(ToWire(ClientProto::Req(c.Record))), ToHex(Hex(c.Expected)));
    }
}

TEST_F(ClientProtoTest, AGameCallWithoutTheVersionTableFailsAndMakesNoEnvelope) {
    Player player;
    player.Patch.reset();
    player.Install();
    // Starts empty and is assigned only if Req returns, so an empty value afterwards shows that
    // the throw came before any envelope was handed out.
    std::optional<ProtocolReq> envelope;
    EXPECT_THROW(envelope = ClientProto::Req(Favorite(1)), plat::NullReferenceError);
    EXPECT_FALSE(envelope.has_value());
}

}  // namespace
