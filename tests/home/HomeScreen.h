#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/master/ClientAchievementData.h"
#include "data/master/ClientDailyMissionData.h"
#include "data/master/ClientItemData.h"
#include "home/HomeContent.h"
#include "home/HomeSeams.h"
#include "platform/assets/Content.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "shell/Neighbour.h"
#include "tests/support/home/HomeFixture.h"

// What the catalogs and the rank-up popup were asked, in order, with the header rank the popup saw.
inline std::vector<std::string>& SeamJournal() {
    // One vector for the whole process, shared by each file that includes this header. It outlives
    // a test, which is why SetUp clears it.
    static std::vector<std::string> journal;
    return journal;
}

// The catalogs of the growth screens, as the present box calls them.
class FakeCatalogs : public plat::Component, public IGainedCatalogs {
  public:
    plat::Task<> UnitCatalogAdd(std::shared_ptr<UnitData> unit) override {
        SeamJournal().push_back("unit catalog " + std::to_string(unit->UnitSN));
        co_return;
    }
    plat::Task<> WeaponCatalogAdd(std::shared_ptr<WeaponData> weapon) override {
        SeamJournal().push_back("weapon catalog " + std::to_string(weapon->WeaponSN));
        co_return;
    }
};

// Stands in for the rank-up popup. Recording the header's rank text at the moment of the call lets
// a test prove that the popup opens before the header is refreshed.
class FakeRankUp : public plat::Component, public IPlayerRankUp {
  public:
    plat::Task<> Init(int before, int after) override {
        auto home = HomeManager::Instance();
        SeamJournal().push_back("rank-up " + std::to_string(before) + " to " + std::to_string(after) + ", header " +
                                (home && home->Rank ? home->Rank->GetText() : std::string("?")));
        co_return;
    }
};

// The home scene with the home side features' content, sample items and missions.
class HomeScreen : public HomeFixture {
  protected:
    void SetUp() override {
        HomeFixture::SetUp();
        SeamJournal().clear();
        HomeContent::Register();
        // Registered under the interface's own template name, so code that opens the rank-up popup
        // by that name gets the recorder.
        Content().RegisterTemplate(
            plat::Template{std::string(IPlayerRankUp::kTemplate),
                           [](plat::Ref<plat::GameObject> root) { root->AddComponent<FakeRankUp>(); }});
        using J = nlohmann::ordered_json;
        // Sample rows cover a potion (type 1), a ticket (11), stones (5), coins (6) and a weapon
        // (21). Tests rely on these names, thumbnails and Rarerity values.
        LoadRows<ClientItemData>({
            J{{"ItemID", 100001},
              {"Name", "経験値ポーション小"},
              {"ObjectType", 1},
              {"Rarerity", 3},
              {"Thumbnail", "Item_ExpS"}},
            J{{"ItemID", 200001},
              {"Name", "ガチャチケット"},
              {"ObjectType", 11},
              {"Rarerity", 5},
              {"Thumbnail", "Item_GachaTicket"}},
            J{{"ItemID", 300001}, {"Name", "無償石"}, {"ObjectType", 5}, {"Rarerity", 5}, {"Thumbnail", "Item_Stone"}},
            J{{"ItemID", 300002}, {"Name", "コイン"}, {"ObjectType", 6}, {"Rarerity", 3}, {"Thumbnail", "Item_Coin"}},
            J{{"ItemID", 301}, {"Name", "草原の剣"}, {"ObjectType", 21}, {"Rarerity", 5}, {"Thumbnail", "Weapon_5001"}},
        });
        // The last point at which data can change before the home screen is built from it.
        // catalogsObject is still null here.
        BeforeOpen();
        OpenHome();
        catalogsObject = plat::GameObject::Create("Catalogs");
        Neighbour<IGainedCatalogs>::Register(catalogsObject->AddComponent<FakeCatalogs>());
    }
    void TearDown() override {
        // The tables are static, so they are emptied for the next test. The mission tables are
        // filled by a derived fixture, yet unloading them here spares it a TearDown of its own.
        ClientItemData::Unload();
        ClientDailyMissionData::Unload();
        ClientAchievementData::Unload();
        HomeFixture::TearDown();
    }
    // Override to load rows or set player data that the home screen must find when it opens.
    virtual void BeforeOpen() {}

    plat::Ref<plat::GameObject> catalogsObject;
};
