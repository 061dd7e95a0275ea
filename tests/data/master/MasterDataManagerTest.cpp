/*
 * Runs the real table loader inside a scene and checks its request order, its completion and its
 * handling of failures. The fixture registers a scene holding an AssetLoader and a
 * MasterDataManager, loads it, and adds the content folder. Each test prepares the content first,
 * by latency, injected failure or replacement text, then calls Initialize and awaits the returned
 * operation. Loaded tables are global state, so they are cleared both before and after a test.
 * Results are read from the table instances, the error log and the count of live asset handles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "data/master/ClientItemData.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ClientVersionData.h"
#include "data/master/MasterDataManager.h"
#include "data/master/MasterTables.h"
#include "foundation/AssetLoader.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/MasterFixture.h"

namespace {

using plat::Ref;
using plat::log::Level;

// The title scene with its asset loader and table loader, over the demo's content folder.
class MasterLoad : public plat::testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Tables outlive a fixture, so leftovers from an earlier test would distort LoadedTables.
        UnloadAllMasterTables();
        plat::SceneManager::Register("Title", [](plat::Scene) {
            plat::GameObject::Create("AssetLoader")->AddComponent<AssetLoader>();
            plat::GameObject::Create("MasterDataManager")->AddComponent<MasterDataManager>();
        });
        plat::SceneManager::LoadScene("Title");
        // A frame runs after LoadScene before any test reaches for MasterDataManager::Instance().
        Frame();
        Content().AddContentDir(std::string(VD_SOURCE_DIR) + "/assets");
    }
    void TearDown() override {
        UnloadAllMasterTables();
        EngineFixture::TearDown();
    }
    // Counts through the table registry, so a table added there changes the literal totals 58 and
    // 59 used below.
    static int LoadedTables() {
        const auto tables = MasterTableInfos();
        return static_cast<int>(
            std::count_if(tables.begin(), tables.end(), [](const auto& t) { return t.IsLoaded(); }));
    }
};

TEST_F(MasterLoad, RequestsEveryTableBeforeAnyArrivesAndEndsWhenAllAreStoredAndIndexed) {
    // Holding one table back makes the state with 58 of 59 loaded observable; without the delay it
    // could pass unnoticed.
    Content().SetLatency("VersionData", 200);
    auto load = MasterDataManager::Instance()->Initialize();

    const auto& requests = Content().Requests();
    ASSERT_EQ(requests.size(), MasterTableInfos().size());
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].address, MasterTableInfos()[i].AssetName);
        // An order of 0 marks a request that has not completed, so right after Initialize nothing
        // has arrived yet.
        EXPECT_EQ(requests[i].completionOrder, 0) << requests[i].address;
    }
    EXPECT_EQ(LoadedTables(), 0);

    ASSERT_TRUE(RunUntil([] { return LoadedTables() == 58; }, 150));
    EXPECT_FALSE(ClientVersionData::Instance());
    EXPECT_FALSE(load.IsCompleted()) << "the wait ends only with the last table";
    // Requests and completions are counted on one scale: every request comes before the first completion.
    int firstCompletion = std::numeric_limits<int>::max();
    for (const auto& request : requests) {
        // The held-back table still has order 0 and must be skipped, or the minimum would be 0 and
        // each comparison below would fail.
        if (request.completionOrder > 0) firstCompletion = std::min(firstCompletion, request.completionOrder);
    }
    for (const auto& request : requests) EXPECT_LT(request.requestOrder, firstCompletion) << request.address;

    Await(load);
    EXPECT_EQ(LoadedTables(), 59);
    EXPECT_EQ(ClientVersionData::Instance()->Find(11), 1);
    EXPECT_EQ(ClientItemData::Instance()->Find(200001)->Name, "ガチャチケット");
    EXPECT_EQ(Content().LiveHandles(), 0) << "every table hands its asset back";
    EXPECT_TRUE(Log().Lines(Level::Error).empty());
}

TEST_F(MasterLoad, AMissingTableLogsOneLineAndFailsTheWaitAfterTheOthersEnd) {
    // The failure hits a single table; the others must still be stored, which gives 59 - 1 = 58 at
    // the end.
    Content().InjectFailure("UnitData");
    auto load = MasterDataManager::Instance()->Initialize();
    EXPECT_THROW(Await(load), plat::Error);

    // Comparing the whole vector also proves that no second error line was written.
    EXPECT_EQ(Log().Lines(Level::Error), std::vector<std::string>{"AssetBundle Load Error. AssetName : UnitData"});
    EXPECT_FALSE(ClientUnitData::Instance());
    EXPECT_EQ(LoadedTables(), 58);
}

TEST_F(MasterLoad, ATableThatDoesNotDecodeLogsWhyAndFailsTheWait) {
    // The registered text takes the place of the file in the content folder. Its ID is a quoted
    // number, which the decoder does not convert.
    Content().RegisterText("ItemData", R"([{"ItemID": "200001"}])");
    auto load = MasterDataManager::Instance()->Initialize();
    EXPECT_THROW(Await(load), MasterDataError);

    EXPECT_EQ(Log().Lines(Level::Error),
              std::vector<std::string>{R"(Master table "ItemData" row 0 field "ItemID": expected an integer)"});
    EXPECT_FALSE(ClientItemData::Instance());
    // The asset is handed back on the failing path as well.
    EXPECT_EQ(Content().LiveHandles(), 0);
}

TEST_F(MasterLoad, ATableCutShortLogsThatItIsTruncated) {
    // The text stops inside a string, so neither the row nor the array is closed.
    Content().RegisterText("ItemData", R"([{"ItemID": 200001, "Name": "ガチャチケ)");
    auto load = MasterDataManager::Instance()->Initialize();
    EXPECT_THROW(Await(load), MasterDataError);

    EXPECT_EQ(Log().Lines(Level::Error),
              std::vector<std::string>{
                  R"(Master table "ItemData": truncated: the document ends before its rows are closed)"});
}

TEST_F(MasterLoad, ASecondLoadReplacesTheRowsOfTheFirst) {
    Await(MasterDataManager::Instance()->Initialize());
    const ClientUnitData* first = ClientUnitData::Instance().Get();
    // Unit 101 must exist now, or its absence after the second load would prove nothing.
    ASSERT_TRUE(ClientUnitData::Instance()->Find(101));

    // Every field is written out because this text goes straight to the decoder, which rejects a
    // row with a missing field.
    Content().RegisterText("UnitData", R"([{"UnitID": 900, "Name": "新しいユニット", "BaseStatusID": 101,
        "LevelStatusID": 1, "BTStatusID": 1, "BTType": 1, "SkillID": 101, "Rarerity": 3, "Element": 1,
        "BattleType": 1, "GroupID": 900, "PersonType": 2, "Prefab": "", "Thumbnail": "", "Atlas": "",
        "Standing": "", "GachaName": "", "Sound": ""}])");
    Await(MasterDataManager::Instance()->Initialize());

    // A reload publishes a new table object and does not refill the old one, so a cached instance
    // pointer goes on showing the earlier rows.
    EXPECT_NE(ClientUnitData::Instance().Get(), first);
    EXPECT_EQ(ClientUnitData::Instance()->list.size(), 1u);
    EXPECT_EQ(ClientUnitData::Instance()->Find(101), nullptr);
    EXPECT_EQ(ClientUnitData::Instance()->Find(900)->Name, "新しいユニット");
    EXPECT_EQ(LoadedTables(), 59);
}

}  // namespace
