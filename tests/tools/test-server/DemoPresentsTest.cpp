/*
 * Covers the present box from listing to receipt, both all at once and one by one. Received
 * presents stay in the list with their state set, so the tests tell new from received by that flag
 * and not by the size of the box. What was granted is checked twice, in the answer itself and as
 * the difference between Start snapshots, and a repeated receipt must grant nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "net/AccountRecords.h"
#include "net/FrameRecords.h"
#include "net/HomeRecords.h"
#include "net/MessageBody.h"
#include "net/StartRes.h"
#include "tests/tools/test-server/DemoAccountFixture.h"
#include "tools/test-server/DemoServer.h"
#include "tools/test-server/NewPlayer.h"

namespace {

class DemoPresentBox : public DemoAccountFixture {
  protected:
    RecordList<PresentBoxData> Box() const {
        const auto res = Send(std::make_shared<PresentBoxGetReq>());
        return *std::static_pointer_cast<PresentBoxGetRes>(res.Res)->Presents;
    }
    // Returns the count of the first matching stack, or 0 if there is none.
    static int Held(const StartRes& s, std::int32_t itemID) {
        for (const auto& item : s.Items)
            if (item->ItemID == itemID) return item->Count;
        return 0;
    }
};

TEST_F(DemoPresentBox, AFreshAccountHoldsThreePresentsAndReceiveAllGrantsThemOnce) {
    // Read before any Start call in the test, because the first Start of the day would already add
    // a fourth present.
    const auto fresh = Box();
    ASSERT_EQ(fresh.size(), 3u);
    EXPECT_EQ(fresh[0]->ItemID, 200001);
    EXPECT_EQ(fresh[0]->ObjectType, 11);
    EXPECT_EQ(fresh[1]->ObjectType, 3);
    EXPECT_EQ(fresh[2]->ObjectType, 21);
    for (const auto& p : fresh) EXPECT_FALSE(p->State);
    // The day's first Start sends the login bonus, a gacha ticket, after them.
    const auto before = Start();
    const auto withBonus = Box();
    ASSERT_EQ(withBonus.size(), 4u);
    EXPECT_EQ(withBonus[3]->ItemID, 200001);
    EXPECT_FALSE(withBonus[3]->State);

    const auto all = Send(std::make_shared<PresentAllReceiveReq>());
    ASSERT_EQ(all.Result, 0);
    const auto& granted = *std::static_pointer_cast<PresentAllReceiveRes>(all.Res);
    ASSERT_TRUE(granted.Items && granted.Weapons);
    // One of the four presents is the weapon, which leaves three item entries.
    EXPECT_EQ(granted.Items->size(), 3u);
    ASSERT_EQ(granted.Weapons->size(), 1u);
    EXPECT_EQ((*granted.Weapons)[0]->WeaponID, 5010);

    // The next box lists them under history, and a new run of the server still knows.
    Restart();
    for (const auto& p : Box()) EXPECT_TRUE(p->State) << p->MailSN;
    const auto after = Start();
    // Ticket 200001 was in the box twice, once as a first present and once as the login bonus,
    // hence 2 more.
    EXPECT_EQ(Held(after, 200001), Held(before, 200001) + 2);
    EXPECT_EQ(Held(after, 200002), Held(before, 200002) + 1);
    EXPECT_EQ(after.Weapons.size(), before.Weapons.size() + 1);

    const auto again = Send(std::make_shared<PresentAllReceiveReq>());
    EXPECT_EQ(again.Result, 0);
    const auto& none = *std::static_pointer_cast<PresentAllReceiveRes>(again.Res);
    // With nothing left to receive the call still succeeds, but both lists are absent rather than
    // empty.
    EXPECT_FALSE(none.Items || none.Weapons);
    EXPECT_EQ(Start().Weapons.size(), after.Weapons.size());
}

TEST_F(DemoPresentBox, ASingleReceiptGrantsItsPresentAndASecondIsRefused) {
    auto one = std::make_shared<PresentReceiveReq>();
    // Serial 3 belongs to the third present, at index 2 of the box, which is the weapon.
    one->MailSN = 3;
    const auto first = Send(one);
    ASSERT_EQ(first.Result, 0);
    EXPECT_EQ((*std::static_pointer_cast<PresentReceiveRes>(first.Res)->Weapons)[0]->WeaponID, 5010);
    EXPECT_EQ(Send(one).Result, -1032);
    const auto box = Box();
    // Receiving one present must not mark the others.
    EXPECT_FALSE(box[0]->State);
    EXPECT_TRUE(box[2]->State);
}

}  // namespace
