#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/master/ClientExpData.h"
#include "data/master/ClientHouseBuffData.h"
#include "data/master/ClientHouseData_1.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ConstData.h"
#include "data/player/HouseBuffData.h"
#include "data/player/HouseData_1.h"
#include "data/player/ItemData.h"
#include "data/player/PartyData.h"
#include "data/player/PlayerData.h"
#include "data/player/TrainingData.h"
#include "data/player/TrainingRentData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "inn/HouseContent.h"
#include "inn/HouseManager.h"
#include "net/InnRecords.h"
#include "net/ProtocolID.h"
#include "party/HenseiManager.h"
#include "party/HenseiUnitIcon.h"
#include "party/PartyContent.h"
#include "platform/audio/AudioLog.h"
#include "platform/core/GameObject.h"
#include "platform/device/DateTimeOffset.h"
#include "platform/ui/Button.h"
#include "shell/ShellContent.h"
#include "tests/support/MasterFixture.h"
#include "tests/support/shell/HomeSceneFixture.h"

// The home scene with the real inn page (no other feature page). Units 1 to 6 (unit ids 101 to 106,
// rarity 3, 5 or 7) are held at level 10 with 100 exp; unit 6 stands in party 1. Inn levels 1 to 10: level
// n needs rank 2n, holds n resident and n - 1 rent slots (level 6 holds 6), costs 100 stones to rent and
// shows the building "House_Lv<1 + (n - 1) / 2>". Four host-buff offers 1 to 4 of value 10·id, PayCost 200
// and GradeUpCost 100. The player: rank 2, inn level 1 with resident slot 1 open, no rent, one free use.
// The server answers the inn's start with the player's slots, the inn record and the buff state.
class InnScreen : public HomeScene {
  protected:
    void SetUp() override {
        HomeScene::SetUp();
        PartyContent::Register();
        ShellContent::ClearPages();
        HouseContent::Register();
        LoadTables();
        Player();
        Answer();
        UserManager::LastLogin = plat::DateTimeOffset::Now();
        clock->SetServerTime(plat::DateTime::Parse("2026-05-01 12:00:00"));
        OpenHome();
    }

    void TearDown() override {
        ClientUnitData::Unload();
        ClientExpData::Unload();
        ClientHouseBuffData::Unload();
        HomeScene::TearDown();
    }

    static void LoadTables() {
        std::vector<nlohmann::ordered_json> units, exp, inn;
        const int rarities[] = {3, 5, 7, 3, 5, 7};
        for (int i = 0; i < 6; ++i)
            units.push_back({{"UnitID", 101 + i},
                             {"Rarerity", rarities[i]},
                             {"Element", 1 + i % 3},
                             {"Thumbnail", "UnitIcon_" + std::to_string(101 + i)},
                             {"Standing", "Standing_" + std::to_string(101 + i)}});
        for (int level = 1; level <= 50; ++level) exp.push_back({{"Level", level}, {"Exp", 0}, {"NextExp", 400}});
        for (int level = 1; level <= 10; ++level)
            inn.push_back({{"HouseLevel", level},
                           {"PlayerRank", 2 * level},
                           {"Name", "宿" + std::to_string(level)},
                           {"ResidentSlot", level == 6 ? 6 : std::min(level, 4)},
                           {"RentSlot", level - 1},
                           {"HousePrefab", "House_Lv" + std::to_string(1 + (level - 1) / 2)},
                           {"BackGround", "House_BG_" + std::to_string(1 + (level - 1) / 2)},
                           {"Exp", 10 * level},
                           {"OpenCost", 100}});
        std::vector<nlohmann::ordered_json> buffs;
        for (int id = 1; id <= 4; ++id)
            buffs.push_back({{"HouseBuffID", id},
                             {"Text", "効果{0}%"},
                             {"Value", 10 * id},
                             {"PayCost", 200},
                             {"GradeUpCost", 100},
                             {"PlayerBuffID", id}});
        LoadRows<ClientUnitData>(units);
        LoadRows<ClientExpData>(exp);
        LoadRows<ClientHouseData_1>(inn);
        LoadRows<ClientHouseBuffData>(buffs);
    }

    static std::shared_ptr<UnitData> Unit(std::int64_t sn, int level = 10, int exp = 100) {
        return std::make_shared<UnitData>(UnitData{sn, static_cast<int>(100 + sn), level, exp, 0, 0, 0});
    }

    static void Player() {
        UserManager::Units.clear();
        for (std::int64_t sn = 1; sn <= 6; ++sn) UserManager::Units.push_back(Unit(sn));
        UserManager::Parties[0]->Unit1 = 6;
        UserManager::Training.clear();
        UserManager::TrainingRent.clear();
        for (int n = 1; n <= 4; ++n) {
            UserManager::Training.push_back(std::make_shared<TrainingData>(TrainingData{n, 0, {}, n == 1, 0}));
            UserManager::TrainingRent.push_back(
                std::make_shared<TrainingRentData>(TrainingRentData{n, 0, {}, {}, false, 0}));
        }
        UserManager::Items.clear();
        UserManager::HouseBuff = Buff(false, 1, 0, 0);
    }

    static std::shared_ptr<HouseBuffData> Buff(bool used, int uses, int buffID, int remain) {
        return std::make_shared<HouseBuffData>(HouseBuffData{used, uses, 0, {}, {}, buffID, remain, false});
    }
    static void Tickets(int count) {
        UserManager::Items.clear();
        UserManager::Items.push_back(std::make_shared<ItemData>(ItemData{900, ConstData::HouseTicketID, count, 0}));
    }

    // The settlement as the server would give it: these slots (unit numbers, 0 empty) with their gains.
    struct Slots {
        std::vector<std::int64_t> residents = {0, 0, 0, 0};
        std::vector<std::int64_t> rents = {0, 0, 0, 0};
        std::vector<int> residentExp = {0, 0, 0, 0};
        std::vector<int> rentExp = {0, 0, 0, 0};
        bool rentOpen = false;
    };
    static TrainingCheckTime1Res Settlement(const Slots& s, RecordList<UnitData> units = {}) {
        TrainingCheckTime1Res res;
        res.Training.emplace();
        res.TrainingRent.emplace();
        for (int i = 0; i < 4; ++i) {
            res.Training->push_back(
                std::make_shared<TrainingData>(TrainingData{i + 1, s.residents[i], {}, true, s.residentExp[i]}));
            res.TrainingRent->push_back(std::make_shared<TrainingRentData>(
                TrainingRentData{i + 1, s.rents[i], {}, {}, s.rentOpen, s.rentExp[i]}));
        }
        res.Units = std::move(units);
        return res;
    }

    // The answers of the inn's start: an empty settlement, the inn and the buff state given.
    void Answer(int level = 1, bool rentOpen = false, plat::DateTimeOffset openDate = {}) {
        server.On<TrainingCheckTime1Req>().Reply(0, Settlement({}));
        HouseGetRes house;
        house.House = std::make_shared<HouseData_1>(HouseData_1{level, rentOpen, openDate});
        server.On<HouseGetReq>().Reply(0, house);
        AnswerBuff(Buff(false, 1, 0, 0));
    }
    void AnswerBuff(std::shared_ptr<HouseBuffData> buff) {
        HouseBuffGetRes res;
        res.HouseBuff = std::move(buff);
        server.On<HouseBuffGetReq>().Reply(0, res);
    }

    // Goes to the inn page and lets it settle.
    void OpenInn() {
        Run(ui->House());
        Settle();
        house = plat::FindObjectOfType<HouseManager>();
        ASSERT_TRUE(house);
    }
    // Leaves the page, so that the next OpenInn runs the start again.
    void LeaveInn() {
        ui->Controller->GoToNode(UIManager::kHomeFooterButton);
        Settle();
    }
    void Settle() { AdvanceGameMs(800); }

    void Press(const plat::Ref<plat::Button>& button) {
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->Click()) << button->GetGameObject()->Name() << " takes no press";
        Settle();
    }
    void Press(const plat::Ref<plat::GameObject>& root, const std::string& path) {
        ASSERT_TRUE(root);
        const auto found = root->GetTransform()->Find(path);
        ASSERT_TRUE(found) << path;
        Press(found->GetGameObject()->GetComponent<plat::Button>());
    }

    template <class T>
    static plat::Ref<T> Shown() {
        return plat::FindObjectOfType<T>();
    }
    static std::string TextOf(const plat::Ref<plat::Text>& text) { return text ? text->GetText() : "(none)"; }
    static std::string SpriteOf(const plat::Ref<plat::Image>& image) {
        return image && image->GetSprite() ? image->GetSprite()->Name() : std::string("(none)");
    }

    // The protocol numbers of the requests since the last call.
    std::vector<int> Sent() {
        std::vector<int> ids;
        const auto all = server.Requests();
        for (; seen_ < all.size(); ++seen_)
            if (all[seen_].Envelope && all[seen_].Envelope->Req)
                ids.push_back(static_cast<int>(all[seen_].Envelope->Req->GetProtocolID()));
        return ids;
    }

    // The system voices played since the last call.
    std::vector<std::string> Played() {
        std::vector<std::string> clips;
        const auto& records = plat::AudioLog::Records();
        for (; played_ < records.size(); ++played_)
            if (records[played_].Kind == plat::AudioAction::Play) clips.push_back(records[played_].Clip);
        return clips;
    }

    // A party-screen cell for the unit, as the party screen registers it.
    plat::Ref<HenseiUnitIcon> PartyCell(std::int64_t sn) {
        if (!hensei) hensei = plat::GameObject::Create("Hensei")->AddComponent<HenseiManager>();
        auto cell = plat::GameObject::Create("Cell" + std::to_string(sn))->AddComponent<HenseiUnitIcon>();
        cell->Organization = plat::GameObject::Create("Organization", cell->GetTransform());
        cell->Organization->SetActive(false);
        hensei->unitDic[sn] = cell;
        return cell;
    }
    static bool Marked(const plat::Ref<HenseiUnitIcon>& cell) {
        return cell->IsTraining && cell->Organization->ActiveSelf();
    }

    plat::Ref<HouseManager> house;
    plat::Ref<HenseiManager> hensei;

  private:
    std::size_t seen_ = 0;
    std::size_t played_ = 0;
};
