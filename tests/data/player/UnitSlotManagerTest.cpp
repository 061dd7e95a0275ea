/*
 * Checks that a UnitSlotManager component waits while the player holds no units, stops waiting
 * once UserManager::Units is filled, and leaves its own UnitList empty without logging. Frames are
 * stepped by hand, and the same run is made with and without the unit master table.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/master/ClientUnitData.h"
#include "data/player/UnitData.h"
#include "data/player/UnitSlotManager.h"
#include "data/player/UserManager.h"
#include "platform/core/GameObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/MasterFixture.h"

namespace {

class UnitSlots : public plat::testing::EngineFixture {
  protected:
    // Units and the master tables are static and would otherwise reach the next test.
    void TearDown() override {
        UserManager::Units.clear();
        UnloadAllMasterTables();
        EngineFixture::TearDown();
    }

    static std::shared_ptr<UnitData> Held(int32_t unitID) {
        auto unit = std::make_shared<UnitData>();
        // The serial differs from the id, 9101 for unit 101, so the two cannot be confused.
        unit->UnitSN = 9000 + unitID;
        unit->UnitID = unitID;
        return unit;
    }
};

TEST_F(UnitSlots, WaitsFrameByFrameForTheHeldUnitsThenLooksThemUpAndFillsNothing) {
    struct Case {
        const char* what;
        bool table;
    };
    for (const Case c : {Case{"with the unit table", true}, Case{"without it", false}}) {
        SCOPED_TRACE(c.what);
        // Each pass must begin with no held units, or the wait would be over before it is checked.
        UserManager::Units.clear();
        UnloadAllMasterTables();
        if (c.table) LoadRows<ClientUnitData>({{{"UnitID", 101}}});
        auto slots = plat::GameObject::Create("UnitSlotManager")->AddComponent<UnitSlotManager>();
        Frame(5);
        EXPECT_TRUE(slots->IsWaitingForUnits()) << "no held units yet";

        // A unit without a master row and a null slot are passed over like the others.
        UserManager::Units = {Held(101), nullptr, Held(999)};
        Frame(2);
        EXPECT_FALSE(slots->IsWaitingForUnits());
        EXPECT_TRUE(slots->UnitList.empty());
        EXPECT_TRUE(Log().Lines().empty());
        plat::Destroy(slots->GetGameObject());
        Frame();
    }
}

}  // namespace
