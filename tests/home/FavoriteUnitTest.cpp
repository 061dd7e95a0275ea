/*
 * Tests the popup in which the player picks a favourite unit, from its cell list to what the home
 * screen shows afterwards. Each test opens the popup through the home manager, taps cells and
 * buttons as a player would, then compares the requests the fake server recorded with the player
 * data and the widgets. The player starts with unit 201 as favourite, and the fixture's held units
 * include serial 11 (unit 201) and serial 12 (unit 202). A popup reference turns false once its
 * object is destroyed, which is how the tests tell closed from open.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/player/PlayerData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "home/HomeBookContent.h"
#include "home/ProfileFavoriteChangeUnitPopUp.h"
#include "home/ProfileFavoriteUnitIcon.h"
#include "net/PartyUnitRecords.h"
#include "net/ProtocolID.h"
#include "platform/core/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "tests/support/home/HomeFixture.h"

namespace {

// The server's default answer here is success; a test that needs a refusal registers another reply
// before it opens the popup.
class FavoriteUnit : public HomeFixture {
  protected:
    void SetUp() override {
        HomeFixture::SetUp();
        HomeBookContent::Register();
        server.On<FavoriteUnitChangeReq>().Reply(0, FavoriteUnitChangeRes{});
        // Set before OpenHome so that the home screen is built with 201 as the favourite. The
        // expectations about "no change" depend on this value.
        UserManager::Player->ProfileUnit = 201;
        OpenHome();
        // Click goes through the event system, so one must exist; an existing one is kept rather
        // than doubled.
        if (!plat::EventSystem::Current()) plat::EventSystem::CreateDefault();
    }

    // Returns null when no popup came up, so a caller that reads its members should assert on it
    // first. The 20 frames give the popup time to build its cells.
    plat::Ref<ProfileFavoriteChangeUnitPopUp> Open() {
        Await(home->ProfileFavoriteInit());
        Frame(20);
        return plat::FindObjectOfType<ProfileFavoriteChangeUnitPopUp>();
    }
    // Reads the cells in child order, which is the order on screen. An entry is null if a child
    // carries no ProfileFavoriteUnitIcon.
    std::vector<plat::Ref<ProfileFavoriteUnitIcon>> Cells(const plat::Ref<ProfileFavoriteChangeUnitPopUp>& popup) {
        std::vector<plat::Ref<ProfileFavoriteUnitIcon>> cells;
        for (int i = 0; i < popup->Content->ChildCount(); ++i)
            cells.push_back(popup->Content->GetChild(i)->GetGameObject()->GetComponent<ProfileFavoriteUnitIcon>());
        return cells;
    }
    // Taps the cell of the held unit with this serial number, then OK.
    void Choose(const plat::Ref<ProfileFavoriteChangeUnitPopUp>& popup, std::int64_t unitSN) {
        // A serial number that matches no cell is not reported here: OK is still tapped, with
        // whatever choice the popup already had. The ASSERT macros leave this helper but not the
        // calling test.
        for (const auto& cell : Cells(popup))
            if (cell->_Unit && cell->_Unit->UnitSN == unitSN) {
                ASSERT_TRUE(Click(cell->_Button));
            }
        ASSERT_TRUE(Click(popup->OK));
    }
    // The unit IDs of all change requests so far in the test, oldest first; the list is not reset
    // between two popups.
    std::vector<int> Sent() {
        std::vector<int> ids;
        for (const auto& req : server.RequestsOf<FavoriteUnitChangeReq>()) ids.push_back(req->UnitID);
        return ids;
    }
    // Gives an empty string for a missing image or sprite, so a comparison fails instead of
    // dereferencing null.
    static std::string SpriteName(const plat::Ref<plat::Image>& image) {
        return image && image->GetSprite() ? image->GetSprite()->Name() : std::string();
    }
};

TEST_F(FavoriteUnit, EveryHeldUnitGetsACellInListOrder) {
    UserManager::Units.clear();
    for (int i = 0; i < 30; ++i) {
        auto unit = std::make_shared<UnitData>();
        unit->UnitSN = 1000 + i;
        // IDs cycle through 201 to 204, so many cells share a unit ID and the serial number alone
        // tells them apart. Index 1 is unit 202, hence UnitIcon_102 below.
        unit->UnitID = 201 + i % 4;
        UserManager::Units.push_back(unit);
    }
    auto popup = Open();
    ASSERT_TRUE(popup);
    const auto cells = Cells(popup);
    ASSERT_EQ(cells.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(cells[i]->_Unit);
        EXPECT_EQ(cells[i]->_Unit->UnitSN, 1000 + i);
    }
    EXPECT_EQ(SpriteName(cells[1]->UnitIcon), "UnitIcon_102");
}

TEST_F(FavoriteUnit, NoChoiceOrTheCurrentFavouriteSendsNothingAndStaysOpen) {
    auto popup = Open();
    // Nothing has been tapped yet, so this is OK without a choice.
    ASSERT_TRUE(Click(popup->OK));
    Frame(10);
    ASSERT_TRUE(popup);
    Choose(popup, 11);  // unit 201, the favourite already
    Frame(10);
    EXPECT_TRUE(popup);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(FavoriteUnit, AChangeIsSentAndShownOnTheHomeScreenAndTheProfile) {
    auto popup = Open();
    Choose(popup, 12);
    // The popup closes some frames after the tap, once the answer has been handled, so the test
    // waits up to 200 frames for the reference to turn false.
    ASSERT_TRUE(RunUntil([&] { return !popup; }, 200));
    EXPECT_EQ(Sent(), (std::vector<int>{202}));
    const auto request = server.Requests().back();
    EXPECT_EQ(static_cast<int>(request.Envelope->Req->GetProtocolID()), 1005);
    EXPECT_EQ(UserManager::Player->ProfileUnit, 202);
    EXPECT_EQ(SpriteName(home->Unit), "Standing_102");
    EXPECT_EQ(SpriteName(home->pUnit), "Standing_102");
    EXPECT_EQ(home->pUnitName->GetText(), "ミナ");

    // A second round back to 201 shows that the popup compares with the new favourite: 201 would
    // send nothing if the old one were still remembered.
    auto again = Open();
    Choose(again, 11);
    ASSERT_TRUE(RunUntil([&] { return !again; }, 200));
    EXPECT_EQ(Sent(), (std::vector<int>{202, 201}));
    EXPECT_EQ(UserManager::Player->ProfileUnit, 201);
}

TEST_F(FavoriteUnit, AChangeTheServerRefusedChangesNothingAndStaysOpen) {
    // Takes the place of the success reply set up by the fixture.
    server.On<FavoriteUnitChangeReq>().Reply(99);
    auto popup = Open();
    Choose(popup, 12);
    // Nothing visible marks the end of a refused change, so a fixed number of frames is run before
    // looking.
    Frame(40);
    ASSERT_TRUE(popup);
    EXPECT_EQ(Sent(), (std::vector<int>{202}));
    EXPECT_EQ(UserManager::Player->ProfileUnit, 201);
    EXPECT_NE(home->pUnitName->GetText(), "ミナ");
}

TEST_F(FavoriteUnit, AChosenUnitNoLongerHeldIsLoggedAndNotSent) {
    auto popup = Open();
    for (const auto& cell : Cells(popup))
        if (cell->_Unit->UnitSN == 12) {
            ASSERT_TRUE(Click(cell->_Button));
        }
    // Removed after the cell was tapped and before OK, so the popup still holds a choice that the
    // player's list no longer has.
    std::erase_if(UserManager::Units, [](const auto& unit) { return unit && unit->UnitSN == 12; });
    ASSERT_TRUE(Click(popup->OK));
    Frame(10);
    EXPECT_TRUE(popup);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "ProfileFavoriteChangeUnitPopUp: unit 12 is no longer held"));
}

TEST_F(FavoriteUnit, CloseLeavesTheFavourite) {
    auto popup = Open();
    ASSERT_TRUE(Click(popup->CLOSE));
    Frame();
    EXPECT_FALSE(popup);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
