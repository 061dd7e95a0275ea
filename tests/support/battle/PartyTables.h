#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "data/master/ClientAbilityData.h"
#include "data/master/ClientPlayerExpData.h"
#include "data/master/ClientUnitAbilityData.h"
#include "data/master/ClientUnitBaseStatusData.h"
#include "data/master/ClientUnitBreakThroughStatusData.h"
#include "data/master/ClientUnitBreakThroughStatusData_1.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ClientUnitLevelStatusData.h"
#include "data/master/ClientUnitSkillData.h"
#include "data/master/ClientWeaponData.h"
#include "data/master/ClientWeaponSetBuffData.h"
#include "tests/support/MasterFixture.h"

// The party's tables for battle tests: units 101 "Tavi", 102 "Kel" and 103 "Quim" of elements 1, 2 and 3
// (rarity 3, the sample content's models, voices and icons), each on base row 1 (attack 100, HP 1000,
// speed 3, recovery 0.1), growth row 1 and break-through kind row 1, with skill 101 to 103 of cost 40;
// player ranks 0 and 1 without bonuses; no abilities and no weapons.
namespace party_tables {

inline nlohmann::ordered_json Unit(int id, const std::string& name, int element, int personType) {
    const std::string n = std::to_string(id);
    return {{"UnitID", id},
            {"Name", name},
            {"BaseStatusID", 1},
            {"LevelStatusID", 1},
            {"BTStatusID", 1},
            {"SkillID", id},
            {"Rarerity", 3},
            {"Element", element},
            {"PersonType", personType},
            {"Prefab", "Unit_" + n},
            {"Thumbnail", "UnitIcon_" + n},
            {"Sound", "Unit" + n}};
}

inline nlohmann::ordered_json Skill(int id, int cost) {
    return {{"SkillID", id}, {"Cost", cost}, {"IconName", "SkillIcon_" + std::to_string(id)}};
}

inline void Load() {
    LoadRows<ClientUnitData>({Unit(101, "Tavi", 1, 2), Unit(102, "Kel", 2, 1), Unit(103, "Quim", 3, 3)});
    LoadRows<ClientUnitBaseStatusData>(
        {{{"UnitBaseStatusID", 1}, {"Attack", 100}, {"Speed", 3.0}, {"Hp", 1000}, {"Recover", 0.1}}});
    LoadRows<ClientUnitLevelStatusData>({{{"UnitLevelStatusID", 1}, {"AttackRate", 0.05}, {"HpRate", 0.05}}});
    LoadRows<ClientUnitBreakThroughStatusData>({{{"UnitBreakThroughStatusID", 1}, {"Type", 1}}});
    LoadRows<ClientUnitBreakThroughStatusData_1>({});
    LoadRows<ClientUnitSkillData>({Skill(101, 40), Skill(102, 40), Skill(103, 40)});
    LoadRows<ClientUnitAbilityData>({});
    LoadRows<ClientAbilityData>({});
    LoadRows<ClientPlayerExpData>({{{"Level", 0}}, {{"Level", 1}}});
    LoadRows<ClientWeaponData>({});
    LoadRows<ClientWeaponSetBuffData>({});
}

}  // namespace party_tables
