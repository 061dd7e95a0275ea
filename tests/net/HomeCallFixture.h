#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data/player/PartyData.h"
#include "data/player/UserManager.h"
#include "net/MessageBody.h"
#include "tests/support/HexBytes.h"
#include "tests/support/game/GameServerFixture.h"

// The connection to the test server with a signed-in player holding three parties (serial numbers 101,
// 102 and 103 in slots 1 to 3).
class HomeCallFixture : public GameServerFixture {
  protected:
    static constexpr std::int64_t kUserSN = 918273645546;
    static constexpr std::int64_t kPartyA = 101;
    static constexpr std::int64_t kPartyB = 102;
    static constexpr std::int64_t kPartyC = 103;
    static inline const std::string kToken = "h0me-t0k";

    void SetUp() override {
        GameServerFixture::SetUp();
        SignInPlayer(kUserSN, kToken);
        for (const std::int64_t partySN : {kPartyA, kPartyB, kPartyC}) {
            auto party = std::make_shared<PartyData>();
            party->PartySN = partySN;
            party->SlotNo = static_cast<std::int32_t>(partySN - 100);
            party->Name = "Party" + std::to_string(party->SlotNo);
            UserManager::Parties.push_back(std::move(party));
        }
    }

    // The document of the last request as it reached the server, in hex.
    std::string LastDocument() const {
        const auto requests = server.Requests();
        if (requests.empty()) return "none";
        const auto& body = requests.back().Body;
        const std::vector<std::uint8_t> bytes(body.begin(), body.end());
        Bytes scratch;
        const auto document = UnframeBody(bytes, scratch);
        return ToHex(std::vector<std::uint8_t>(document.begin(), document.end()));
    }
};
