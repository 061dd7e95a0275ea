/*
 * Keeps the enemy rows and finds one by EnemyID. A row holds ids for its stats, AI, boss attack
 * and skill rather than the values themselves, and this class does not resolve them. There is no
 * index, so Find scans list and its cost grows with the table.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// Enemies: trainer monsters and bosses, with their stat, AI, skill and art rows.
class ClientEnemyData : public MasterTable<ClientEnemyData> {
  public:
    static constexpr std::string_view ClassName = "ClientEnemyData";

    struct Data {
        int32_t EnemyID = 0;
        std::string Name;
        int32_t Type = 0;
        int32_t Level = 0;
        int32_t BaseStatusID = 0;
        int32_t LevelStatusID = 0;
        int32_t ChangeAI = 0;
        int32_t DamageAI = 0;
        int32_t BossAttackID = 0;
        float BossAttackRate = 0.0f;
        int32_t SkillID = 0;
        int32_t Personality = 0;
        int32_t PChangeAI = 0;
        int32_t BattleType = 0;
        int32_t Element = 0;
        bool IsRare = false;
        int32_t Rarerity = 0;
        int32_t GroupID = 0;
        int32_t PersonType = 0;
        std::string Prefab;
        std::string Thumbnail;
        std::string BattleIcon;
        std::string Atlas;
        std::string Standing;
        std::string Sound;
        // The macro names the members of Data in declaration order, so a member added above has to
        // be added here as well.
        VD_FIELDS(Data, EnemyID, Name, Type, Level, BaseStatusID, LevelStatusID, ChangeAI, DamageAI, BossAttackID,
                  BossAttackRate, SkillID, Personality, PChangeAI, BattleType, Element, IsRare, Rarerity, GroupID,
                  PersonType, Prefab, Thumbnail, BattleIcon, Atlas, Standing, Sound)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int enemyId) const { return FirstBy(&Data::EnemyID, enemyId); }
};
