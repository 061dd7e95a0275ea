/*
 * Drives unit reinforcement, party naming, the favourite unit and ticket exchange through requests
 * to the test server. Each test takes a first Start snapshot for its serials and base values,
 * sends requests that must be refused with an exact code beside ones that must succeed, then takes
 * a fresh snapshot to see what the account really holds. The second test restarts the server
 * before that last snapshot, so its values must have been stored.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/player/ItemData.h"
#include "data/player/PartyData.h"
#include "data/player/PlayerData.h"
#include "data/player/UnitData.h"
#include "net/PartyUnitRecords.h"
#include "tests/tools/test-server/DemoAccountFixture.h"

namespace {

class DemoUnitGrowth : public DemoAccountFixture {
  protected:
    // Requests name a stack by its serial, not by the kind of item. 0 stands for no such stack, so
    // the potion's serial is asserted before use.
    static std::int64_t StackOf(const StartRes& s, std::int32_t itemID) {
        for (const auto& i : s.Items)
            if (i->ItemID == itemID) return i->ItemSN;
        return 0;
    }
    static int CountOf(const StartRes& s, std::int32_t itemID) {
        for (const auto& i : s.Items)
            if (i->ItemID == itemID) return i->Count;
        return 0;
    }
};

// The small potion (100001) is worth 100 experience and a new player holds five.
TEST_F(DemoUnitGrowth, AReinforcementSpendsExperienceItemsAndRefusesWhatTheAccountCannotSpend) {
    const auto start = Start();
    const auto unit = start.Units[0];
    const auto potion = StackOf(start, 100001);
    const auto ticket = StackOf(start, 200003);
    ASSERT_NE(potion, 0);
    // Each row breaks one condition: a unit not held, six potions where five are held, a negative
    // count, a held item that gives no experience, and an unknown item serial.
    const struct {
        std::int64_t unit, item;
        std::int32_t count;
        int result;
    } refused[] = {
        {4242, potion, 1, -1005},         {unit->UnitSN, potion, 6, -1007}, {unit->UnitSN, potion, -1, -1008},
        {unit->UnitSN, ticket, 1, -1009}, {unit->UnitSN, 999, 1, -1006},
    };
    for (const auto& r : refused) {
        auto req = std::make_shared<UnitReinforceReq>();
        req->UnitSN = r.unit;
        req->Item[r.item] = r.count;
        EXPECT_EQ(Send(req).Result, r.result) << r.unit << " " << r.item << " " << r.count;
    }
    auto req = std::make_shared<UnitReinforceReq>();
    req->UnitSN = unit->UnitSN;
    req->Item[potion] = 2;
    const auto res = Ask<UnitReinforceRes>(req);
    ASSERT_TRUE(res && res->UnitData);
    // Two potions at 100 each add 200.
    EXPECT_EQ(res->UnitData->Exp, unit->Exp + 200);
    const auto after = Start();
    EXPECT_EQ(after.Units[0]->Exp, unit->Exp + 200);
    // Five potions less the two spent leave three, so a refused row that had taken one would show
    // here.
    EXPECT_EQ(CountOf(after, 100001), 3);
    EXPECT_EQ(CountOf(after, 200003), 1) << "refused calls took nothing";
}

TEST_F(DemoUnitGrowth, PartyNamesTheFavouriteUnitAndTicketExchangesAreKept) {
    const auto start = Start();
    auto rename = std::make_shared<PartyNameChangeReq>();
    rename->PartySN = start.Parties[2]->PartySN;
    rename->Name = "遠征隊";
    ASSERT_EQ(Send(rename).Result, 0);
    rename->PartySN = 42;
    EXPECT_EQ(Send(rename).Result, 99);

    auto favourite = std::make_shared<FavoriteUnitChangeReq>();
    favourite->UnitID = start.Units[2]->UnitID;
    ASSERT_EQ(Send(favourite).Result, 0);
    favourite->UnitID = 4242;
    EXPECT_EQ(Send(favourite).Result, -1005);

    // One SR ticket is not the five an SSR ticket takes.
    auto exchange = std::make_shared<TicketExchangeReq>();
    exchange->Type = 2;
    exchange->Count = 1;
    EXPECT_EQ(Send(exchange).Result, 99);

    Restart();
    const auto after = Start();
    EXPECT_EQ(after.Parties[2]->Name, "遠征隊");
    EXPECT_EQ(after.Player->ProfileUnit, start.Units[2]->UnitID);
    // The refused exchange must not have used up the single ticket.
    EXPECT_EQ(CountOf(after, 200003), 1);
}

}  // namespace
