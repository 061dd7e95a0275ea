/*
 * Tests the picture book, which lists the units, weapons and enemies a player has collected and
 * shows one of each list large. The fixture loads a small library with a matching set of collected
 * flags, opens the home screen, and finds the Library object below the Other page. OpenBook
 * activates that object, which starts the build of the cells. The tests then read the cells and
 * the large images, or tap cells and switch lists. The flags and tables are static, so TearDown
 * empties them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/master/ClientEnemyGroupData.h"
#include "data/master/ClientLibraryEnemyData.h"
#include "data/master/ClientLibraryUnitData.h"
#include "data/master/ClientLibraryWeaponData.h"
#include "data/player/UserManager.h"
#include "home/HomeBookContent.h"
#include "home/LibraryIcon.h"
#include "home/LibraryManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Sprite.h"
#include "tests/support/MasterFixture.h"
#include "tests/support/home/HomeFixture.h"

namespace {

using J = nlohmann::ordered_json;

// Three units, one weapon and one enemy: enough to have a list that is partly collected, one with
// nothing collected and one that is complete.
class PictureBook : public HomeFixture {
  protected:
    void SetUp() override {
        HomeFixture::SetUp();
        HomeBookContent::Register();
        LoadRows<ClientLibraryUnitData>({J{{"LibraryUID", 1}, {"UnitID", 201}}, J{{"LibraryUID", 2}, {"UnitID", 202}},
                                         J{{"LibraryUID", 3}, {"UnitID", 203}}});
        LoadRows<ClientLibraryWeaponData>({J{{"LibraryWID", 1}, {"WeaponID", 301}}});
        LoadRows<ClientLibraryEnemyData>({J{{"LibraryEID", 1}, {"EnemyID", 12}}});
        LoadRows<ClientEnemyGroupData>({J{{"GroupID", 12}, {"Rarerity", 5}, {"Thumbnail", "UnitIcon_104"}}});
        // Flags go by position in the library: entry 1 (unit 201) is not collected, entries 2 and
        // 3 (units 202 and 203) are. The weapon is missing and the enemy is present.
        UserManager::LibraryUnit = {false, true, true};
        UserManager::LibraryWeapon = {false};
        UserManager::LibraryEnemy = {true};
        OpenHome();
        if (!plat::EventSystem::Current()) plat::EventSystem::CreateDefault();
        Await(ui->Other());
        auto page = plat::GameObject::Find("Other");
        // A fatal failure in SetUp skips the test body, so no test runs with a null library or
        // manager. TearDown still runs.
        ASSERT_TRUE(page);
        auto found = page->GetTransform()->Find("Library");
        ASSERT_TRUE(found);
        library = found->GetGameObject();
        ASSERT_TRUE(library);
        manager = library->GetComponent<LibraryManager>();
    }
    // The base TearDown comes last, after this fixture has removed its own rows and flags.
    void TearDown() override {
        ClientLibraryUnitData::Unload();
        ClientLibraryWeaponData::Unload();
        ClientLibraryEnemyData::Unload();
        ClientEnemyGroupData::Unload();
        UserManager::LibraryUnit.clear();
        UserManager::LibraryWeapon.clear();
        UserManager::LibraryEnemy.clear();
        HomeFixture::TearDown();
    }
    // Activation starts the build, and the 30 frames let it finish. Calling it again after the
    // object was hidden is allowed, and one test does so.
    void OpenBook() {
        library->SetActive(true);
        Frame(30);
    }
    template <class Cell>
    std::vector<plat::Ref<Cell>> Cells(const plat::Ref<plat::Transform>& content) const {
        std::vector<plat::Ref<Cell>> cells;
        for (int i = 0; i < content->ChildCount(); ++i) {
            auto object = content->GetChild(i)->GetGameObject();
            // A rebuild destroys the old cells, and a destroyed object can still be listed as a
            // child for a while. Leaving those out makes the count that of the live cells.
            if (!object->IsDestroyed()) cells.push_back(object->GetComponent<Cell>());
        }
        return cells;
    }
    // Empty for a missing image as well as for an image without a sprite, so the two cannot be
    // told apart by it.
    static std::string SpriteName(const plat::Ref<plat::Image>& image) {
        return image && image->GetSprite() ? image->GetSprite()->Name() : std::string();
    }

    // The object that OpenBook switches on; the manager below is a component on it.
    plat::Ref<plat::GameObject> library;
    plat::Ref<LibraryManager> manager;
};

TEST_F(PictureBook, CollectedEntriesAreFilledInFlagOrderAndTheFirstShowsLarge) {
    OpenBook();
    const auto cells = Cells<LibraryUnitIcon>(manager->UnitContent);
    ASSERT_EQ(cells.size(), 3u);
    // An uncollected entry keeps its place as a blank cell with ID 0 and its icon off, so the
    // collected ones are not moved up.
    EXPECT_EQ(cells[0]->UnitID, 0);
    EXPECT_FALSE(cells[0]->UnitIcon->Enabled());
    EXPECT_EQ(cells[1]->UnitID, 202);
    EXPECT_EQ(cells[2]->UnitID, 203);
    EXPECT_TRUE(cells[1]->UnitIcon->Enabled());
    EXPECT_EQ(SpriteName(cells[2]->UnitIcon), "UnitIcon_103");
    // The large image takes the first collected entry, unit 202, and not the first cell, which is
    // blank.
    EXPECT_EQ(SpriteName(manager->UnitActiveImage), "Standing_102");
}

TEST_F(PictureBook, NoCollectedEntryLeavesEveryCellBlankAndTheLargeImageAlone) {
    OpenBook();
    const auto cells = Cells<LibraryWeaponIcon>(manager->WeaponContent);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0]->WeaponID, 0);
    // With no collected weapon there is nothing to show large, so the image never receives a
    // sprite.
    EXPECT_EQ(SpriteName(manager->WeaponActiveImage), "");
}

TEST_F(PictureBook, AnEnemyEntryShowsItsEnemyGroup) {
    OpenBook();
    const auto cells = Cells<LibraryEnemyIcon>(manager->EnemyContent);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0]->EnemyID, 12);
    // The path is library entry 1 to enemy 12, then to the group row 12, whose Thumbnail is
    // UnitIcon_104. Enemies use that one picture both in the cell and large.
    EXPECT_EQ(SpriteName(cells[0]->EnemyIcon), "UnitIcon_104");
    EXPECT_EQ(SpriteName(manager->EnemyActiveImage), "UnitIcon_104");
    EXPECT_TRUE(manager->EnemyActiveImage->Enabled());
}

TEST_F(PictureBook, ATapShowsACollectedEntryAndABlankCellDoesNothing) {
    OpenBook();
    const auto cells = Cells<LibraryUnitIcon>(manager->UnitContent);
    // Cell 2 is unit 203, which differs from the 202 shown at first. So the blank tap further down
    // would be noticed if it cleared the image and also if it went back to the first entry.
    ASSERT_TRUE(Click(cells[2]->_Button));
    Frame(10);
    EXPECT_EQ(SpriteName(manager->UnitActiveImage), "Standing_103");
    ASSERT_TRUE(Click(cells[0]->_Button));
    Frame(10);
    EXPECT_EQ(SpriteName(manager->UnitActiveImage), "Standing_103");
}

TEST_F(PictureBook, ASecondBuildReplacesTheCellsInsteadOfAddingToThem) {
    OpenBook();
    // Calls the unit build directly, although the book has already built. Adding instead of
    // replacing would leave 6 live cells.
    Await(manager->UnitInit());
    Frame();
    EXPECT_EQ(Cells<LibraryUnitIcon>(manager->UnitContent).size(), 3u);
    library->SetActive(false);
    OpenBook();  // showing again builds nothing more
    EXPECT_EQ(Cells<LibraryUnitIcon>(manager->UnitContent).size(), 3u);
}

TEST_F(PictureBook, TheListButtonsShowOneListAtATime) {
    OpenBook();
    // The selector sits on the same object as the manager. Its methods are called directly, so the
    // wiring of the three buttons is not covered.
    auto select = library->GetComponent<PictureBookListSelect>();
    select->SelectEnemy();
    EXPECT_FALSE(select->CharacterList->ActiveSelf());
    EXPECT_FALSE(select->WeaponList->ActiveSelf());
    EXPECT_TRUE(select->EnemyList->ActiveSelf());
    select->SelectWeapon();
    EXPECT_TRUE(select->WeaponList->ActiveSelf());
    EXPECT_FALSE(select->EnemyList->ActiveSelf());
}

}  // namespace
