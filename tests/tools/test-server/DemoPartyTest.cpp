/*
 * Checks which changes to parties and units the server accepts and that a refused one leaves the
 * account as it was. Each test copies or reads records from a Start snapshot, sends a changed
 * version back and compares a later snapshot with the first. The accepted change is read back
 * after a restart, so it has to come from the state file and not from memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "net/AccountRecords.h"
#include "net/FrameRecords.h"
#include "net/MessageBody.h"
#include "net/PartyUnitRecords.h"
#include "net/StartRes.h"
#include "tests/tools/test-server/DemoAccountFixture.h"
#include "tools/test-server/DemoServer.h"
#include "tools/test-server/NewPlayer.h"

namespace {

class DemoParties : public DemoAccountFixture {};

TEST_F(DemoParties, APartyUpIsKeptInTheStateFileAndTheNextStartHoldsIt) {
    auto snapshot = Start();
    // A copy, because the snapshot must keep the old values for the comparison at the end.
    auto party = std::make_shared<PartyData>(*snapshot.Parties[1]);
    party->Unit1 = snapshot.Units[0]->UnitSN;
    party->Weapon3 = snapshot.Weapons[0]->WeaponSN;
    auto req = std::make_shared<PartyUpReq>();
    req->Parties.push_back(party);
    EXPECT_EQ(Send(userSN, req).Result, 0);

    // A new run of the server reads the file.
    Restart();
    const auto again = Start();
    ASSERT_EQ(again.Parties.size(), 3u);
    EXPECT_EQ(again.Parties[1]->Unit1, snapshot.Units[0]->UnitSN);
    EXPECT_EQ(again.Parties[1]->Weapon3, snapshot.Weapons[0]->WeaponSN);
    // The request carried only the second party, so the first must be unchanged.
    EXPECT_EQ(again.Parties[0]->Unit1, snapshot.Parties[0]->Unit1);
}

TEST_F(DemoParties, APartyOrAUnitTheAccountDoesNotHoldIsRefused) {
    const auto snapshot = Start();
    auto foreign = std::make_shared<PartyData>(*snapshot.Parties[0]);
    foreign->PartySN = 42;
    auto unheld = std::make_shared<PartyData>(*snapshot.Parties[0]);
    unheld->Unit2 = 777;
    // One party has a serial the account does not own; the other is its own party with a unit it
    // does not hold. Each is sent alone, so neither refusal can hide the other.
    for (const auto& party : {foreign, unheld}) {
        auto req = std::make_shared<PartyUpReq>();
        req->Parties.push_back(party);
        EXPECT_NE(Send(userSN, req).Result, 0);
    }
    // Party 0 was the base of both copies, and the unheld unit must not have reached it.
    EXPECT_EQ(Start().Parties[0]->Unit2, snapshot.Parties[0]->Unit2);
}

TEST_F(DemoParties, ANewPlayerHoldsOneSRTicketAndAnAwakeningWithoutItsCostItemChangesNothing) {
    auto snapshot = Start();
    int tickets = 0;
    // Adds up all stacks of the ticket, so the total holds even if it were split over several.
    for (const auto& item : snapshot.Items)
        if (item->ItemID == 200003) tickets += item->Count;
    EXPECT_EQ(tickets, 1);
    // The sample starter's first awakening takes an R ticket, which a new player does not hold.
    auto req = std::make_shared<UnitAwakeningReq>();
    req->UnitSN = snapshot.Units[0]->UnitSN;
    EXPECT_NE(Send(userSN, req).Result, 0);
    const auto after = Start();
    EXPECT_EQ(after.Units[0]->Awakening, 0);
    EXPECT_EQ(after.Items.size(), snapshot.Items.size());
}

TEST_F(DemoParties, AnAwakeningOfAUnitNotHeldIsRefused) {
    auto req = std::make_shared<UnitAwakeningReq>();
    req->UnitSN = 42;
    EXPECT_NE(Send(userSN, req).Result, 0);
}

}  // namespace
