#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/BattleUnitUI.h"
#include "battle/PassiveValues.h"
#include "battle/UnitSound.h"
#include "data/master/ClientPassiveData.h"
#include "data/master/ClientSkillTreeData.h"
#include "data/player/PlayerData.h"
#include "data/player/SkillTreeData.h"
#include "data/player/WeaponData.h"
#include "inn/passives/PassiveManager.h"
#include "tests/battle/BattleFixture.h"

// LoadRows for rows made in a loop.
template <class Table>
void LoadRowVector(const std::vector<nlohmann::ordered_json>& rows) {
    auto all = nlohmann::ordered_json::array();
    for (const auto& row : rows) all.push_back(nlohmann::ordered_json::parse(RowsJson<Table>({row}))[0]);
    Table::LoadText(all.dump());
}

// The battle scene with the party's own wiring: the scene's PassiveManager behind the director's passive
// seam instead of the fake, the fake enemy side and popups. Stats and abilities come from the party tables.
class PartyFixture : public BattleFixture {
  protected:
    void SetUp() override {
        BattleFixture::SetUp();
        UserManager::Player->Level = 1;
        LoadRows<ClientPassiveData>({});
        LoadRows<ClientSkillTreeData>({});
    }

    // As LoadBattle, with the real passive wiring.
    void LoadPartyBattle() {
        Await(plat::SceneManager::LoadScene(BattleContent::kScene).AsTask());
        auto side = plat::GameObject::Create("EnemySide");
        trainers = side->AddComponent<FakeTrainerManager>();
        bosses = side->AddComponent<FakeBossManager>();
        scenario = side->AddComponent<FakeBattleScenario>();
        Frame();
        battle = BattleManager::Instance();
        units = UnitManager::Instance();
        disp = DispManager::Instance();
    }
    // The party alone, built on the loaded scene, with the passives collected as the director does.
    void BuildParty() {
        LoadPartyBattle();
        auto party = units->Initialize();
        PassiveValues::Init();
        Await(party);
    }

    // Learned passives: each (code, value1, value2) as a level-1 node of category 1.
    struct Passive {
        int code, value1, value2;
    };
    static void Learn(std::initializer_list<Passive> passives) {
        std::vector<nlohmann::ordered_json> rows, nodes;
        UserManager::SkillTree.clear();
        int id = 1;
        for (const auto& p : passives) {
            rows.push_back(
                {{"PassiveID", 5000 + p.code}, {"Category", p.code}, {"Value1", p.value1}, {"Value2", p.value2}});
            nodes.push_back({{"Category", 1}, {"ID", id}, {"Level", 1}, {"PassiveID", 5000 + p.code}});
            UserManager::SkillTree.push_back(std::make_shared<SkillTreeData>(SkillTreeData{1, id, 1}));
            ++id;
        }
        LoadRowVector<ClientPassiveData>(rows);
        LoadRowVector<ClientSkillTreeData>(nodes);
    }
    // Nodes 1 to 5 of the category at level 4.
    static void CompleteCategory(int category) {
        for (int id = 1; id <= 5; ++id)
            UserManager::SkillTree.push_back(std::make_shared<SkillTreeData>(SkillTreeData{category, 10 + id, 4}));
    }

    static void Ability(std::vector<nlohmann::ordered_json> rows) { LoadRowVector<ClientAbilityData>(rows); }
    static nlohmann::ordered_json AbilityRow(int id, int category, float value, int arg1 = 0, int arg2 = 0) {
        return {{"AbilityID", id}, {"Category", category}, {"ActivateType", 1}, {"Value", value},
                {"Arg1", arg1},    {"Arg2", arg2},         {"KeepValue", 10}};
    }
    static void UnitAbilities(std::vector<nlohmann::ordered_json> rows) { LoadRowVector<ClientUnitAbilityData>(rows); }
    // Unit of slot 1 carries weapon serial 5001 of the given id, which the player holds.
    static void Equip(int weaponID) {
        UserManager::MissionUnitData[0]->WeaponSN = 5001;
        UserManager::Weapons.push_back(std::make_shared<WeaponData>(WeaponData{5001, weaponID, 1, 0}));
    }
    static void Hold(int weaponID) {
        UserManager::Weapons.push_back(std::make_shared<WeaponData>(WeaponData{6000 + weaponID, weaponID, 1, 0}));
    }

    plat::Ref<UnitController> Slot(int no) const { return units->Units[static_cast<size_t>(no - 1)]; }
    std::vector<int> AbilityIDs(int no) const {
        std::vector<int> ids;
        for (const auto& a : Slot(no)->Abilities) ids.push_back(a.AbilityID);
        return ids;
    }
};
