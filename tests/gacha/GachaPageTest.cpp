/*
 * Checks what decides the rows of the gacha page. The master table and the server time choose
 * which gachas get a row; free counters, tickets and prices choose the face of each button and the
 * popup behind it. Init asks the server for the free counters and builds new rows, while Refresh
 * sends no request and reuses the rows it finds. The tests therefore set the data first, run one
 * of the two and then read the rows, the counters and the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gacha/ShopPages.h"
#include "platform/assets/Content.h"
#include "tests/gacha/GachaFixture.h"

namespace {

using party::SpriteName;

class GachaRows : public GachaPage {
  protected:
    // A destroyed row reads as -1, so it shows up as a mismatch in the comparison instead of being
    // followed through an empty ref.
    std::vector<int> RowGachas() const {
        std::vector<int> ids;
        for (const auto& row : page->Contents) ids.push_back(row ? row->data.GachaID : -1);
        return ids;
    }
    // The question mark differs from the texts expected here, so a missing text object fails the
    // comparison.
    std::string Text(const plat::Ref<plat::Text>& text) const { return text ? text->GetText() : "?"; }
    void CloseOpenPopups() {
        // The popups go by the paths that Open() searches. Without the frame after the
        // destruction, the next Open() could find the old popup and take it for the new one.
        for (auto name : {"GachaFreePopup(Clone)", "GachaTicketPopup(Clone)", "GachaStonePopup(Clone)"})
            if (auto found = plat::GameObject::Find(std::string("Canvas/VelmoraPage/") + name)) plat::Destroy(found);
        Frame();
    }
};

TEST_F(GachaRows, ListGachasOpenAtTheServerTimeWithBothEndsIncludedAndNeverTheTutorials) {
    OpenHome();
    // Gacha 1 ends in the very second of kNow and gacha 2 starts in it, so both are open; gacha 3
    // starts one second later and must be missing.
    Gachas({Gacha(1, "2026/05/01 00:00:00", "2026/05/10 12:00:00", 150, 1500),
            Gacha(99999, "2026/05/01 00:00:00", "2026/06/01 00:00:00", 0, 0),
            Gacha(3, "2026/05/10 12:00:01", "2026/06/01 00:00:00", 150, 1500),
            Gacha(2, "2026/05/10 12:00:00", "2026/06/01 00:00:00", 300, 3000)});
    // The server's time stands still while the page is built.
    SetFrameStep(0);
    // Opening the home scene has used up time, so the clock is set to kNow again. One second more
    // would close gacha 1 and open gacha 3.
    clock->serverTime = kNow;
    clock->startTime = plat::Time::RealtimeSinceStartup();
    Run(ui->Gacha());
    // Time has to move again for whatever waits after the page is built.
    SetFrameStep(10'000);
    page = GachaManager::Instance();
    EXPECT_EQ(RowGachas(), (std::vector<int>{1, 2}));
    EXPECT_EQ(page->Content->ChildCount(), 2);
    EXPECT_EQ(SpriteName(page->Contents[0]->TopImage), "GachaBanner_Standard");
    EXPECT_EQ(Text(page->StoneCount), "1150");
}

TEST_F(GachaRows, AreRebuiltAtEachEntryWithTheRowTemplateLoadedOnce) {
    Tickets(4);
    OpenGacha();
    // A copy of the refs, not of the rows: once Init has destroyed the old rows, these refs test
    // false although they are still held here.
    const auto first = page->Contents;
    Run(page->Init());
    Frame();
    EXPECT_EQ(Content().LoadCount(GachaManager::kCategory), 1);
    EXPECT_EQ(RowGachas(), (std::vector<int>{1, 2}));
    EXPECT_EQ(page->Content->ChildCount(), 2);
    for (const auto& old : first) EXPECT_FALSE(old) << "an old row was kept";
    EXPECT_EQ(Text(page->TicketCount), "4");
    // One request from opening the page and one from the second Init.
    EXPECT_EQ(server.RequestsOf<GachaCheckReq>().size(), 2u);
}

// Names the expected popup as a value. Open() needs the popup's type at compile time, so the
// test's switch turns one into the other.
enum class Pop { Free, Ticket, Stone };

TEST_F(GachaRows, ShowFreeTicketOrStoneFacesAndOpenTheMatchingPopup) {
    // The expectations are for row 0, gacha 1. A free draw goes before tickets and tickets before
    // stones, decided for each button by itself: with 9 tickets the single draw takes a ticket,
    // but the ten draw needs 10 and shows its price of 1500.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> free;
        int tickets;
        const char* oneFace;
        const char* oneText;  // the free count or the price shown
        Pop onePopup;
        const char* tenFace;
        const char* tenText;
        Pop tenPopup;
    } cases[] = {
        {"one free single, 9 tickets",
         {{1, 1}},
         9,
         "Gacha_Button_Single_Free",
         "残り回数1回",
         Pop::Free,
         "Gacha_Button_10Gacha",
         "1500",
         Pop::Stone},
        {"no free, 9 tickets",
         {},
         9,
         "Gacha_Button_Single_Ticket",
         "",
         Pop::Ticket,
         "Gacha_Button_10Gacha",
         "1500",
         Pop::Stone},
        {"no free, 10 tickets",
         {},
         10,
         "Gacha_Button_Single_Ticket",
         "",
         Pop::Ticket,
         "Gacha_Button_10Gacha_Ticket",
         "",
         Pop::Ticket},
        {"nothing held", {}, 0, "Gacha_Button_Single", "150", Pop::Stone, "Gacha_Button_10Gacha", "1500", Pop::Stone},
        {"a later counter wins",
         {{2, 1}, {2, 3}, {3, 5}},
         0,
         "Gacha_Button_Single",
         "150",
         Pop::Stone,
         "Gacha_Button_10Gacha_Free",
         "残り回数3回",
         Pop::Free},
    };
    OpenGacha();
    // In the last case setting 2 is gacha 1's ten draw. Its counters 1 and 3 arrive in that order
    // and 3 is shown, while the 5 for setting 3 belongs to gacha 2 and leaves this row alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Free(c.free);
        Tickets(c.tickets);
        // The counters and tickets are read while the rows are built, so each case needs a new
        // Init and must fetch its row after it.
        Run(page->Init());
        auto row = page->Contents[0];
        EXPECT_EQ(SpriteName(row->OneImage), c.oneFace);
        EXPECT_EQ(SpriteName(row->TenImage), c.tenFace);
        const bool oneFree = c.onePopup == Pop::Free, tenFree = c.tenPopup == Pop::Free;
        EXPECT_EQ(row->OneFreeFrame->ActiveSelf(), oneFree);
        EXPECT_EQ(row->TenFreeFrame->ActiveSelf(), tenFree);
        const auto shown = [](const plat::Ref<plat::Text>& t) { return t->GetGameObject()->ActiveSelf(); };
        // A free face is read from its own count text. Otherwise the price text counts only while
        // it is active: a ticket face hides it, which the table writes as an empty text.
        EXPECT_EQ(oneFree ? Text(row->OneFreeText) : shown(row->OneText) ? Text(row->OneText) : "", c.oneText);
        EXPECT_EQ(tenFree ? Text(row->TenFreeText) : shown(row->TenText) ? Text(row->TenText) : "", c.tenText);
        for (const auto& [button, popup] : {std::pair{row->OneButton, c.onePopup}, {row->TenButton, c.tenPopup}}) {
            switch (popup) {
                case Pop::Free:
                    EXPECT_TRUE(Open<GachaFreePopup>(button));
                    break;
                case Pop::Ticket:
                    EXPECT_TRUE(Open<GachaTicketPopup>(button));
                    break;
                case Pop::Stone:
                    EXPECT_TRUE(Open<GachaStonePopup>(button));
                    break;
            }
            EXPECT_FALSE(home->Panel->Enabled());
            CloseOpenPopups();
        }
    }
}

TEST_F(GachaRows, OpenTheProbabilityAndPickUpPagesOfTheirGacha) {
    OpenGacha();
    // Row 1 is gacha 2, so a popup that took its address from the first row would be noticed.
    auto row = page->Contents[1];
    Press(row->ProbabirityButton);
    ASSERT_TRUE(RunUntil([&] {
        return static_cast<bool>(Under<GachaProbabilityPopup>("Canvas/VelmoraPage/Probability_PopUp(Clone)"));
    }));
    EXPECT_EQ(Under<GachaProbabilityPopup>("Canvas/VelmoraPage/Probability_PopUp(Clone)")->Url,
              "https://example.test/prob/2");
    // The first popup is still open here; the two have different names, so the lookups do not mix
    // them up.
    Press(row->PickupButton);
    ASSERT_TRUE(RunUntil(
        [&] { return static_cast<bool>(Under<GachaPickupPopup>("Canvas/VelmoraPage/GachaPickup_PopUp(Clone)")); }));
    EXPECT_EQ(Under<GachaPickupPopup>("Canvas/VelmoraPage/GachaPickup_PopUp(Clone)")->Url,
              "https://example.test/pickup/2");
}

TEST_F(GachaRows, WithoutFreeCountersAreBuiltWithNoFreeDrawAndALogLine) {
    // A refused check, and a success that carries no answer record.
    struct Case {
        const char* name;
        std::int16_t result;
        const char* logged;
    } cases[] = {{"refused", 99, "GachaManager: no free-draw counters"},
                 {"no record", 0, "GachaManager: GachaCheck failed"}};
    OpenHome();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.On<GachaCheckReq>().Reply(c.result);
        // A counter left from earlier, 4 free single draws of gacha 1. If the failed check did not
        // clear it, the single button would show its free face.
        UserManager::GachaFreeList.push_back(std::make_shared<GachaFreeData>(GachaFreeData{1, 4}));
        page = GachaManager::Instance();
        Run(page->Init());
        EXPECT_EQ(RowGachas(), (std::vector<int>{1, 2}));
        EXPECT_EQ(SpriteName(page->Contents[0]->OneImage), "Gacha_Button_Single");
        EXPECT_TRUE(UserManager::GachaFreeList.empty());
        EXPECT_TRUE(Log().Contains(c.logged));
    }
}

TEST_F(GachaRows, SkipAFreeCounterWithoutASettingAndGoOn) {
    // Setting 42 is not in the table. It comes first, so the 2 draws of setting 1 appear only if
    // the loop goes on after it.
    Free({{42, 1}, {1, 2}});
    OpenGacha();
    EXPECT_EQ(RowGachas(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Text(page->Contents[0]->OneFreeText), "残り回数2回");
    EXPECT_TRUE(Log().Contains("free draw 42 has no setting"));
}

TEST_F(GachaRows, RefreshReinitialisesOnlyTheRowsThereUpToTheShorterList) {
    Free({{3, 1}});
    OpenGacha();
    // Kept to show by comparison that Refresh leaves the same row objects in place.
    const auto rows = page->Contents;
    Tickets(2);
    // With the bonus of 150 the page must now show 190.
    UserManager::RealCash = 40;
    // Gacha 2 ended and a new one started: row 0 takes gacha 1, row 1 the new one, no row is added.
    Gachas({Gacha(1, "2026/05/01 00:00:00", "2026/06/01 00:00:00", 150, 1500),
            Gacha(5, "2026/05/01 00:00:00", "2026/06/01 00:00:00", 500, 5000),
            Gacha(6, "2026/05/01 00:00:00", "2026/06/01 00:00:00", 600, 6000)});
    Run(page->Refresh());
    EXPECT_EQ(page->Contents, rows);
    EXPECT_EQ(RowGachas(), (std::vector<int>{1, 5}));
    EXPECT_EQ(Text(page->TicketCount), "2");
    EXPECT_EQ(Text(page->StoneCount), "190");
    // The single request is the one from opening the page; Refresh works with the free counters
    // already held.
    EXPECT_EQ(server.RequestsOf<GachaCheckReq>().size(), 1u);
    // A gacha fewer than rows: the row left over stays as it was.
    Gachas({Gacha(1, "2026/05/01 00:00:00", "2026/06/01 00:00:00", 150, 1500)});
    Run(page->Refresh());
    EXPECT_EQ(RowGachas(), (std::vector<int>{1, 5}));
}

TEST_F(GachaRows, RefreshBeforeThePageWasOpenedWritesOnlyTheCounters) {
    Tickets(3);
    OpenHome();
    // The manager is there as soon as the home scene is; its rows come only with Init, so Refresh
    // finds none to fill.
    page = GachaManager::Instance();
    ASSERT_TRUE(page);
    Run(page->Refresh());
    EXPECT_TRUE(page->Contents.empty());
    EXPECT_EQ(page->Content->ChildCount(), 0);
    EXPECT_EQ(Text(page->TicketCount), "3");
    EXPECT_EQ(Text(page->StoneCount), "1150");
    EXPECT_TRUE(server.RequestsOf<GachaCheckReq>().empty());
}

}  // namespace
