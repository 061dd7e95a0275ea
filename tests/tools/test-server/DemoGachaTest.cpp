/*
 * Draws from the demo server's gacha and checks the payment, the units gained and what the next
 * start reports. Draw sends one request and returns the whole reply, so that refusals can be
 * checked by their code. The table test runs a row of draws on one account, where what a draw
 * leaves over decides whether the next can be paid. The others replay a draw from copied state,
 * try banners that are not on sale and read the picture book after a restart.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "data/master/ClientUnitData.h"
#include "data/player/GachaFreeData.h"
#include "data/player/ItemData.h"
#include "data/player/UnitData.h"
#include "net/GachaRecords.h"
#include "net/HomeRecords.h"
#include "net/LibraryBlob.h"
#include "net/StoreRecords.h"
#include "tests/tools/test-server/DemoAccountFixture.h"

namespace {

class DemoGachaDraws : public DemoAccountFixture {
  protected:
    // Banner 1 is the one on sale in these tests; other numbers are passed to provoke a refusal.
    ProtocolRes Draw(GachaPlayType type, PaymentType payment, std::int32_t banner = 1) {
        auto req = std::make_shared<GachaPlayReq>();
        req->GatyaId = banner;
        req->GachaPlayType = type;
        req->PaymentType = payment;
        return Send(req);
    }
    static int Tickets(const StartRes& s) {
        int n = 0;
        for (const auto& i : s.Items)
            if (i->ItemID == 200001) n += i->Count;
        return n;
    }
    // Returns the remaining count of each free draw the server lists. When the data is missing the
    // list is empty, which also fails the callers' comparisons.
    std::vector<std::int32_t> FreeLeft() {
        std::vector<std::int32_t> left;
        const auto check = Ask<GachaCheckRes>(std::make_shared<GachaCheckReq>());
        EXPECT_TRUE(check && check->FreeData);
        if (!check || !check->FreeData) return left;
        for (const auto& f : *check->FreeData) left.push_back(f->RemainCount);
        return left;
    }
};

// One account's day at the gacha: each draw is paid from what it names, and one that cannot be paid
// draws nothing. The account starts with 50 free stones and, once its presents are in, two gacha tickets.
TEST_F(DemoGachaDraws, EachDrawIsPaidFromFreeDrawsTicketsOrStonesAndTheNextStartHoldsItsUnits) {
    const auto start = Start();
    // This brings in the two tickets. The start above was read earlier, so the unit count at the
    // end also relies on the presents adding no units.
    ASSERT_EQ(Send(std::make_shared<PresentAllReceiveReq>()).Result, 0);
    EXPECT_EQ(FreeLeft(), (std::vector<std::int32_t>{1, 1}));
    // The rows run in order on one account, and the last two columns give the state after the row.
    // Stones stay at 50 until the Single draw takes them to 0, so the same draw right after it
    // gives -1038. TicketMulti is refused with two tickets in hand, and TicketSingle then takes
    // them from 2 to 1.
    const struct {
        GachaPlayType type;
        PaymentType payment;
        int result;
        int units;
        int stonesLeft;
        int ticketsLeft;
    } draws[] = {
        {GachaPlayType::FreeSingle, PaymentType::FreeGacha, 0, 1, 50, 2},
        {GachaPlayType::FreeSingle, PaymentType::FreeGacha, -1039, 0, 50, 2},
        {GachaPlayType::FreeMulti, PaymentType::FreeGacha, 0, 10, 50, 2},
        {GachaPlayType::TicketMulti, PaymentType::GachaTicket, -1007, 0, 50, 2},
        {GachaPlayType::TicketSingle, PaymentType::GachaTicket, 0, 1, 50, 1},
        {GachaPlayType::Single, PaymentType::Stone, 0, 1, 0, 1},
        {GachaPlayType::Single, PaymentType::Stone, -1038, 0, 0, 1},
        {GachaPlayType::Single, PaymentType::GachaTicket, -1033, 0, 0, 1},
    };
    int drawn = 0;
    for (const auto& d : draws) {
        const auto res = Draw(d.type, d.payment);
        SCOPED_TRACE(static_cast<int>(d.type) * 10 + static_cast<int>(d.payment));
        // Later rows build on this one's payment, so a wrong result ends the test here.
        ASSERT_EQ(res.Result, d.result);
        // A refused draw has no balances to compare. That it cost nothing shows in the next paid
        // row: TicketSingle leaves 1 ticket, so the refused TicketMulti took none.
        if (d.result != 0) continue;
        const auto play = ProtocolCast<GachaPlayRes>(res.Res);
        ASSERT_TRUE(play && play->HasValidDraws());
        ASSERT_EQ(play->UnitList->size(), static_cast<std::size_t>(d.units));
        // The balance comes in two parts, and the table gives their sum.
        EXPECT_EQ(play->RealCash + play->BonusCash, d.stonesLeft);
        EXPECT_EQ(play->RemainGachaTicketCount, d.ticketsLeft);
        EXPECT_GE(play->Rank, 1);
        EXPECT_LE(play->Rank, 3);
        for (const auto& unit : *play->UnitList) EXPECT_TRUE(ClientUnitData::Instance()->Find(unit->UnitID));
        drawn += d.units;
    }
    EXPECT_EQ(FreeLeft(), (std::vector<std::int32_t>{0, 0}));
    const auto after = Start();
    // The successful rows draw 1 + 10 + 1 + 1 = 13 units, and the account must hold exactly that
    // many more.
    EXPECT_EQ(after.Units.size(), start.Units.size() + drawn);
    EXPECT_EQ(Tickets(after), 1);
    auto balance = std::make_shared<BalanceGetReq>();
    balance->UserID = userID;
    EXPECT_EQ(Ask<BalanceGetRes>(balance)->TotalCash, 0);
    // The free draws come back with the next server day.
    AdvanceMinutes(24 * 60);
    // The clock went from 9:00 on one day to 9:00 on the next, so exactly one change of day lies
    // between the two checks.
    EXPECT_EQ(FreeLeft(), (std::vector<std::int32_t>{1, 1}));
}

TEST_F(DemoGachaDraws, TheSameStateDrawsTheSameUnitsWhateverTheTime) {
    // The copy is made before the first draw, so both draws start from the same state. It holds
    // the account from SetUp, whose serial number and token therefore still work after the swap.
    const auto copy = folder.string() + "-copy";
    std::filesystem::remove_all(copy);
    std::filesystem::copy(folder, copy);
    const auto first = ProtocolCast<GachaPlayRes>(Draw(GachaPlayType::FreeMulti, PaymentType::FreeGacha).Res);
    // The server has to be gone before its folder is replaced, so that it neither writes into the
    // new one nor goes on with the old state.
    server.reset();
    std::filesystem::remove_all(folder);
    std::filesystem::rename(copy, folder);
    AdvanceMinutes(7);
    Restart();
    const auto second = ProtocolCast<GachaPlayRes>(Draw(GachaPlayType::FreeMulti, PaymentType::FreeGacha).Res);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->UnitList->size(), second->UnitList->size());
    // Units are compared by position, so the order of the draws must match as well as their
    // contents.
    for (std::size_t i = 0; i < first->UnitList->size(); ++i)
        EXPECT_EQ((*first->UnitList)[i]->UnitID, (*second->UnitList)[i]->UnitID) << i;
}

TEST_F(DemoGachaDraws, ABannerThatIsNotOnSaleIsRefused) {
    // The account still has its 50 stones, enough for a single draw, so it is the banner that gets
    // refused.
    EXPECT_EQ(Draw(GachaPlayType::Single, PaymentType::Stone, 42).Result, -1033);
    EXPECT_EQ(Draw(GachaPlayType::Single, PaymentType::Stone, 99999).Result, -1033);
}

// The picture book of the next start holds what the account has gained. The sample book's entries are units 101 to
// 112, weapons 5001 to 5012 and enemy groups 1 to 19, in that order; the account at home holds the starters 101, 102
// and 103 with weapon 5001 and has cleared stages 1 and 2 (enemies 3001, 3002 and 3003 of groups 1 to 3).
TEST_F(DemoGachaDraws, ThePictureBookOfTheNextStartHoldsEveryUnitDrawnAndEveryEnemyMet) {
    // Turns a book's flags into entry numbers counted from 1: flags set at positions 0 and 2 give
    // {1, 3}. A missing or undecodable book gives an empty list, which matches none of the lists
    // expected below.
    const auto book = [](const std::optional<std::vector<std::uint8_t>>& blob) {
        std::vector<int> entries;
        if (!blob) return entries;
        const auto flags = DecodeLibraryBlob(*blob);
        if (!flags) return entries;
        for (std::size_t i = 0; i < flags->size(); ++i)
            if ((*flags)[i]) entries.push_back(static_cast<int>(i) + 1);
        return entries;
    };
    const auto first = Start();
    EXPECT_EQ(book(first.LibraryUnit), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(book(first.LibraryWeapon), (std::vector<int>{1}));
    EXPECT_EQ(book(first.LibraryEnemy), (std::vector<int>{1, 2, 3}));

    const auto res = Draw(GachaPlayType::FreeMulti, PaymentType::FreeGacha);
    ASSERT_EQ(res.Result, 0);
    const auto play = ProtocolCast<GachaPlayRes>(res.Res);
    ASSERT_TRUE(play && play->UnitList);
    std::set<int> units{1, 2, 3};
    // Unit 104 is entry 4, hence the 100 taken off. The set drops repeated units and ones already
    // held, and sorts the rest.
    for (const auto& unit : *play->UnitList) units.insert(unit->UnitID - 100);
    // Without a new unit the later comparison would pass even if draws were not entered in the
    // book.
    ASSERT_GT(units.size(), 3u) << "ten draws bring at least one unit the starters are not";
    // Stage 3's sortie meets enemy 3004, of group 4, whatever its outcome.
    auto start = std::make_shared<MainQuestStartReq>();
    start->StageID = 3;
    // The sortie is started and left open, so the new enemy entry comes from the start alone.
    ASSERT_EQ(Send(start).Result, 0);

    Restart();  // kept over a restart of the server
    const auto next = Start();
    // The set runs in ascending order, as do the entries read from the flags, so the two lists can
    // be compared directly.
    EXPECT_EQ(book(next.LibraryUnit), std::vector<int>(units.begin(), units.end()));
    // The draws add units but no weapon entries.
    EXPECT_EQ(book(next.LibraryWeapon), (std::vector<int>{1}));
    EXPECT_EQ(book(next.LibraryEnemy), (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
