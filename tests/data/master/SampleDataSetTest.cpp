/*
 * Loads the JSON asset of every table that MasterTableInfos() lists, then cross-checks the rows of
 * the loaded tables against one another. The fixture's SetUp fills the tables anew for each test,
 * and the Check methods reach them through the tables' Instance() accessors, so they pass nothing
 * between themselves. Each Check method walks row lists, follows the ids in them into other tables
 * and hands every outcome to Expect, which stores failures as text in problems_. The last test
 * runs the Check methods and asserts once on that list, so a single run shows all broken
 * references together.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/master/ClientAbilityData.h"
#include "data/master/ClientAchievementData.h"
#include "data/master/ClientAwakeningData.h"
#include "data/master/ClientBossAttackData.h"
#include "data/master/ClientBossSpecialSkillData.h"
#include "data/master/ClientBossSpecialSkillRateData.h"
#include "data/master/ClientDailyCategoryData.h"
#include "data/master/ClientDailyMissionData.h"
#include "data/master/ClientDailyQuestData.h"
#include "data/master/ClientDropLevelRateData.h"
#include "data/master/ClientEnemyAttackAIData.h"
#include "data/master/ClientEnemyBaseStatusData.h"
#include "data/master/ClientEnemyBossAttackData.h"
#include "data/master/ClientEnemyChangeAIData.h"
#include "data/master/ClientEnemyData.h"
#include "data/master/ClientEnemyGroupData.h"
#include "data/master/ClientEnemyLevelStatusData.h"
#include "data/master/ClientEnemyPersonalityChangeAIData.h"
#include "data/master/ClientEnemyPersonalityData.h"
#include "data/master/ClientEnemyPersonalityDetaileData.h"
#include "data/master/ClientExpData.h"
#include "data/master/ClientGachaFreeSettingData.h"
#include "data/master/ClientGachaSettingData.h"
#include "data/master/ClientHouseBuffData.h"
#include "data/master/ClientHouseData.h"
#include "data/master/ClientHouseData_1.h"
#include "data/master/ClientHouseLevelData.h"
#include "data/master/ClientItemData.h"
#include "data/master/ClientLibraryEnemyData.h"
#include "data/master/ClientLibraryUnitData.h"
#include "data/master/ClientLibraryWeaponData.h"
#include "data/master/ClientMainQuestData.h"
#include "data/master/ClientMainWorldData.h"
#include "data/master/ClientMissionData.h"
#include "data/master/ClientPassiveData.h"
#include "data/master/ClientPassiveLevelData.h"
#include "data/master/ClientPlayerBuffData.h"
#include "data/master/ClientPlayerExpData.h"
#include "data/master/ClientSkillTreeData.h"
#include "data/master/ClientStageData.h"
#include "data/master/ClientStageDropItemData.h"
#include "data/master/ClientStageDropWeaponData.h"
#include "data/master/ClientStageEnemyData.h"
#include "data/master/ClientTrainerData.h"
#include "data/master/ClientUnitAbilityData.h"
#include "data/master/ClientUnitBaseStatusData.h"
#include "data/master/ClientUnitBreakThroughStatusData.h"
#include "data/master/ClientUnitBreakThroughStatusData_1.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ClientUnitLevelData.h"
#include "data/master/ClientUnitLevelStatusData.h"
#include "data/master/ClientUnitSkillData.h"
#include "data/master/ClientVersionData.h"
#include "data/master/ClientWeaponData.h"
#include "data/master/ClientWeaponSetBuffData.h"
#include "data/master/MasterDate.h"
#include "data/master/MasterError.h"
#include "platform/format/NumberParse.h"
#include "tests/support/MasterFixture.h"

namespace {

// A file that can't be opened gives an empty string rather than an error: nothing is read from the
// stream, so the text stays empty. SetUp turns that into a failure. Binary mode hands the bytes to
// the table loader without newline translation.
std::string ReadAsset(std::string_view name) {
    const auto path = std::filesystem::path(VD_SOURCE_DIR) / "assets" / "master" / (std::string(name) + ".json");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The demo's data set: every id that a row names has its row, and the ids that other screens and
// the battle ask for by number are there.
class SampleDataSet : public MasterTest {
  protected:
    // The ASSERT macros leave SetUp at the first table that fails, and gtest then skips the test
    // body. The Check methods rely on this, because they call through Instance() without testing
    // it for null.
    void SetUp() override {
        MasterTest::SetUp();
        for (const MasterTableInfo& table : MasterTableInfos()) {
            SCOPED_TRACE(table.AssetName);
            const std::string json = ReadAsset(table.AssetName);
            ASSERT_FALSE(json.empty());
            ASSERT_NO_THROW(table.LoadText(json));
        }
    }

    // Records a failure and carries on; it doesn't stop the caller. A caller that goes on to use a
    // looked-up row must therefore test it again itself. The message is formatted only on failure,
    // but its arguments are evaluated in either case, so they must not read through a row that may
    // be missing.
    template <class... A>
    void Expect(bool ok, fmt::format_string<A...> what, A&&... args) {
        if (!ok) problems_.push_back(fmt::format(what, std::forward<A>(args)...));
    }
    void ExpectAbility(int id, std::string_view from) {
        Expect(static_cast<bool>(ClientAbilityData::Instance()->Find(id)), "{} names ability {}", from, id);
    }
    void ExpectItem(int id, std::string_view from) {
        Expect(static_cast<bool>(ClientItemData::Instance()->Find(id)), "{} names item {}", from, id);
    }
    // Looks in the main quest table's stage index. Daily quest ids go through here too, since a
    // daily quest also needs a stage row there.
    void ExpectQuest(int stage, std::string_view from) {
        Expect(ClientMainQuestData::Instance()->stageDic.Contains(stage), "{} names stage {}", from, stage);
    }

    // These only read the tables and append to problems_, so their order affects nothing but the
    // order of the report.
    void CheckUnits();
    void CheckWeaponsAndItems();
    void CheckEnemies();
    void CheckQuests();
    void CheckHomeTables();

    // One line for each failed check, in the order found. gtest builds a new fixture object for
    // each test, so the list starts empty.
    std::vector<std::string> problems_;
};

// Follows each unit to its status, level, awakening, ability and skill rows, then checks the
// ability tables in the other direction for rows that point at nothing.
void SampleDataSet::CheckUnits() {
    const auto& units = ClientUnitData::Instance()->list;
    std::set<int> rarities, elements, families;
    for (const auto& u : units) {
        const std::string from = fmt::format("unit {}", u.UnitID);
        rarities.insert(u.Rarerity);
        elements.insert(u.Element);
        families.insert(u.PersonType);
        Expect(static_cast<bool>(ClientUnitBaseStatusData::Instance()->Find(u.BaseStatusID)), "{}: base status", from);
        Expect(static_cast<bool>(ClientUnitLevelStatusData::Instance()->Find(u.LevelStatusID)), "{}: level status",
               from);
        Expect(static_cast<bool>(ClientUnitBreakThroughStatusData::Instance()->Find(u.BTStatusID)), "{}: BT", from);
        // Find returns values rather than a pointer, and a level that no row covers comes back as
        // zeros. Hp above 0 is therefore the test that the level exists.
        for (int level = 1; level <= 100; ++level) {
            Expect(ClientUnitLevelData::Instance()->Find(u.LevelStatusID, level).Hp > 0, "{}: level {}", from, level);
        }
        // The party screens read the row of the unit's own count, 0 included.
        Expect(static_cast<bool>(ClientUnitBreakThroughStatusData_1::Instance()->FindForUnit(u.UnitID, 0)),
               "{}: awakened rates of count 0", from);
        // A step from count to count + 1 needs a cost row for count and a rates row for count + 1.
        // The last pass, count 9, asks for awakening row 9 and the rates of count 10, so together
        // with the check above the rates cover 0 to 10.
        for (int count = 0; count < 10; ++count) {
            const auto cost = ClientAwakeningData::Instance()->Find(u.UnitID, count);
            Expect(static_cast<bool>(cost), "{}: awakening {}", from, count);
            if (cost) ExpectItem(cost->ItemID1, from);
            Expect(static_cast<bool>(ClientUnitBreakThroughStatusData_1::Instance()->FindForUnit(u.UnitID, count + 1)),
                   "{}: awakened rates of count {}", from, count + 1);
        }
        Expect(!ClientUnitAbilityData::Instance()->Find(u.UnitID).empty(), "{}: no innate ability", from);
        const auto skill = ClientUnitSkillData::Instance()->Find(u.SkillID);
        Expect(static_cast<bool>(skill), "{}: skill", from);
        // The remaining checks read the skill row, so a unit without one is reported once and left
        // here.
        if (!skill) continue;
        int routine = -1;
        // Arg4 is held as text and has to parse as an integer for every skill, whatever its
        // EffectType. The range 1 to 18 is required only where EffectType is 11.
        Expect(plat::format::TryParseInt32(skill->Arg4, routine), "{}: skill Arg4 {}", from, skill->Arg4);
        // AbilityID is followed only for EffectType 1; for other effect types its value isn't
        // checked.
        if (skill->EffectType == 1) ExpectAbility(skill->AbilityID, from);
        if (skill->EffectType == 11) Expect(routine >= 1 && routine <= 18, "{}: routine {}", from, routine);
    }
    // Comparing whole sets catches both a value that no unit has and one that is not expected. A
    // new unit of rarity 4 would give {3, 4, 5, 7} and fail, so a new rarity, element or family
    // has to be added here as well.
    Expect(rarities == std::set<int>{3, 5, 7}, "unit rarities");
    Expect(elements == std::set<int>{1, 2, 3, 4}, "unit elements");
    Expect(families == std::set<int>{1, 2, 3}, "unit families");
    for (const auto& a : ClientUnitAbilityData::Instance()->list) {
        Expect(static_cast<bool>(ClientUnitData::Instance()->Find(a.UnitID)), "unit ability of unit {}", a.UnitID);
        ExpectAbility(a.AbilityID, "unit ability");
    }
    for (const auto& a : ClientAbilityData::Instance()->list) {
        // An Arg1 above 0 is taken as the id of another ability; 0 or less means there is no link
        // to follow.
        if (a.Arg1 > 0) ExpectAbility(a.Arg1, fmt::format("ability {} Arg1", a.AbilityID));
    }
}

// Weapons share their ids with items: the WeaponID itself is looked up in the item table, and the
// row found there must be of kind 21.
void SampleDataSet::CheckWeaponsAndItems() {
    for (const auto& w : ClientWeaponData::Instance()->list) {
        ExpectAbility(w.AbilityID, fmt::format("weapon {}", w.WeaponID));
        const auto item = ClientItemData::Instance()->Find(w.WeaponID);
        Expect(item && item->ObjectType == 21, "weapon {} has an item row of kind 21", w.WeaponID);
    }
    for (const auto& link : ClientWeaponSetBuffData::Instance()->list) {
        Expect(
            ClientWeaponData::Instance()->Find(link.WeaponID) && ClientWeaponData::Instance()->Find(link.LinkWeaponID),
            "set link {} -> {}", link.WeaponID, link.LinkWeaponID);
    }
    // Ticket, inn and coin items that screens name by number.
    for (int id : {200001, 200002, 200003, 200004, 200101, 210001, 210002, 210003}) ExpectItem(id, "constants");
    for (const auto& e : ClientLibraryUnitData::Instance()->list) {
        Expect(static_cast<bool>(ClientUnitData::Instance()->Find(e.UnitID)), "book unit {}", e.UnitID);
    }
    for (const auto& e : ClientLibraryWeaponData::Instance()->list) {
        Expect(static_cast<bool>(ClientWeaponData::Instance()->Find(e.WeaponID)), "book weapon {}", e.WeaponID);
    }
    for (const auto& e : ClientLibraryEnemyData::Instance()->list) {
        // EnemyID in the book table is looked up as an enemy group id, not as a row of
        // ClientEnemyData.
        Expect(static_cast<bool>(ClientEnemyGroupData::Instance()->Find(e.EnemyID)), "book enemy group {}", e.EnemyID);
    }
    // Picture-book entry numbers are positions in the collection flags, from 1 without gaps.
    for (size_t n = 1; n <= ClientLibraryUnitData::Instance()->list.size(); ++n) {
        // With as many lookups as rows, each number must be used exactly once. Three rows numbered
        // 1, 2 and 4 would fail at n = 3, and so would a duplicate, because it leaves some number
        // unused.
        Expect(static_cast<bool>(ClientLibraryUnitData::Instance()->Find(static_cast<int>(n))), "book entry {}", n);
    }
}

// Checks what all enemies need first, and then, for bosses only, the chains of attack, special
// skill, buff and personality rows.
void SampleDataSet::CheckEnemies() {
    int bosses = 0;
    for (const auto& e : ClientEnemyData::Instance()->list) {
        const std::string from = fmt::format("enemy {}", e.EnemyID);
        Expect(static_cast<bool>(ClientEnemyBaseStatusData::Instance()->Find(e.BaseStatusID)), "{}: base", from);
        Expect(static_cast<bool>(ClientEnemyLevelStatusData::Instance()->Find(e.LevelStatusID)), "{}: growth", from);
        Expect(static_cast<bool>(ClientEnemyGroupData::Instance()->Find(e.GroupID)), "{}: group", from);
        if (e.ChangeAI > 0) {
            const auto rule = ClientEnemyChangeAIData::Instance()->Find(e.ChangeAI);
            // Enemies and stages draw their switch rules from the same table. Type 1 is required
            // here and Type 2 in CheckQuests, so an id that exists but belongs to the other kind
            // still fails.
            Expect(rule && rule->Type == 1, "{}: own switch rule {}", from, e.ChangeAI);
        }
        if (e.DamageAI > 0)
            Expect(static_cast<bool>(ClientEnemyAttackAIData::Instance()->Find(e.DamageAI)), "{}: AI", from);
        // SkillID 0 marks an ordinary enemy. Everything below applies to bosses alone, so their
        // columns are not checked on ordinary rows.
        if (e.SkillID == 0) continue;
        ++bosses;
        // Attack patterns are keyed by the enemy's own id, so a new boss needs a row there even
        // though no column of its enemy row names it.
        Expect(static_cast<bool>(ClientBossAttackData::Instance()->Find(e.EnemyID)), "{}: attack patterns", from);
        const auto special = ClientBossSpecialSkillData::Instance()->Find(e.SkillID);
        // Two hops: the special skill row must exist, and so must the rate row it names. The &&
        // keeps RateID from being read through a missing row.
        Expect(special && ClientBossSpecialSkillRateData::Instance()->Find(special->RateID), "{}: special skill", from);
        if (special) {
            for (int hit : {special->AbilityID1, special->AbilityID2, special->AbilityID3, special->AbilityID4,
                            special->AbilityID5, special->AbilityID6}) {
                // The six slots need not all be filled; a slot of 0 is skipped.
                if (hit > 0) ExpectAbility(hit, from);
            }
        }
        // One BossAttackID leads to a list of rows, and each row in it must name an existing
        // ability.
        const auto steps = ClientEnemyBossAttackData::Instance()->dic.Find(e.BossAttackID);
        Expect(static_cast<bool>(steps), "{}: buff sequence", from);
        if (steps) {
            for (const auto* step : *steps) ExpectAbility(step->AbilityID, from);
        }
        // The boss names a group of personality rows, and each row of the group names a
        // personality that must have detail rows of its own.
        const auto personalities = ClientEnemyPersonalityData::Instance()->dic.Find(e.Personality);
        Expect(static_cast<bool>(personalities), "{}: personalities", from);
        if (personalities) {
            for (const auto* p : *personalities) {
                Expect(ClientEnemyPersonalityDetaileData::Instance()->dic.Contains(p->Personality), "{}: details",
                       from);
            }
        }
        if (e.PChangeAI > 0) {
            Expect(static_cast<bool>(ClientEnemyPersonalityChangeAIData::Instance()->Find(e.PChangeAI)), "{}: lots",
                   from);
        }
    }
    Expect(bosses >= 5, "bosses: {}", bosses);
    // One boss of every routine kind that has an intro or a tutorial, and every roulette and routine ability.
    for (int id : {1001, 1002, 1003, 1004, 1005, 1008, 1101}) {
        Expect(static_cast<bool>(ClientEnemyData::Instance()->Find(id)), "boss {}", id);
    }
    for (int id :
         {131, 161, 171, 172, 181, 182, 183, 184, 185, 186, 2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2010}) {
        ExpectAbility(id, "battle rules");
    }
}

// Checks the stage list first, then the drop, daily and mission tables that hang on it. Daily
// stages are rows of the same list, so they get the same enemy, trainer and drop checks as main
// stages.
void SampleDataSet::CheckQuests() {
    std::set<int> battleTypes;
    for (const auto& q : ClientMainQuestData::Instance()->list) {
        const std::string from = fmt::format("stage {}", q.StageID);
        battleTypes.insert(q.BattleType);
        // Ids up to 99999 are main stages and must lie in a known area. Daily stages have larger
        // ids and are tied to a category instead, which the daily quest loop below checks.
        if (q.StageID <= 99999) {
            Expect(ClientMainWorldData::Instance()->worldDic.Contains(q.AreaID), "{}: area {}", from, q.AreaID);
        }
        const auto& enemies = ClientStageEnemyData::Instance()->dic.Find(q.StageID);
        // BattleNo must equal the number of enemy rows: a stage with BattleNo 3 and two rows
        // fails. So does a stage with no enemy rows at all.
        Expect(enemies && static_cast<int>(enemies->size()) == q.BattleNo, "{}: {} enemies", from, q.BattleNo);
        if (enemies) {
            for (const auto* e : *enemies) {
                const auto enemy = ClientEnemyData::Instance()->Find(e->EnemyID);
                // The equality works in both directions. A stage of BattleType 2 may hold only
                // enemies with a SkillID, and any other stage only enemies without one, so a boss
                // placed in a stage of type 1 compares false with true and fails.
                Expect(enemy && (q.BattleType == 2) == (enemy->SkillID > 0), "{}: enemy {}", from, e->EnemyID);
            }
        }
        Expect(static_cast<bool>(ClientTrainerData::Instance()->Find(q.StageID)), "{}: trainer row", from);
        if (q.ChangeAI_ID > 0) {
            const auto rule = ClientEnemyChangeAIData::Instance()->Find(q.ChangeAI_ID);
            Expect(rule && rule->Type == 2, "{}: stage switch rule", from);
        }
        if (q.ItemID > 0) ExpectItem(q.ItemID, from);
        // This row may be missing, which is fine for a stage that drops no weapons; the slots
        // below then read as 0.
        const auto weapons = ClientStageDropWeaponData::Instance()->Find(q.StageID);
        if (const auto drops = ClientStageDropItemData::Instance()->FindList(q.StageID)) {
            for (const auto* d : *drops) {
                if (!d->IsWeapon) {
                    ExpectItem(d->ItemID, from);
                    continue;
                }
                const int slots[] = {weapons ? weapons->Weapon1 : 0, weapons ? weapons->Weapon2 : 0,
                                     weapons ? weapons->Weapon3 : 0, weapons ? weapons->Weapon4 : 0};
                // WeaponNo counts from 1, so a drop with WeaponNo 2 must repeat the id in Weapon2,
                // which is slots[1]. The range test has to come before the index, or a bad
                // WeaponNo would read outside the array.
                Expect(d->WeaponNo >= 1 && d->WeaponNo <= 4 && slots[d->WeaponNo - 1] == d->ItemID,
                       "{}: weapon drop {} in slot {}", from, d->ItemID, d->WeaponNo);
            }
        }
    }
    // Each of these types needs at least one stage. Unlike the unit sets, further types are
    // allowed.
    for (int type : {1, 2, 3, 11, 21, 31}) Expect(battleTypes.contains(type), "no stage of battle type {}", type);
    for (const auto& w : ClientStageDropWeaponData::Instance()->list) {
        // All five slots are checked here, although a drop row can refer only to the first four.
        // Values below 1 are empty slots.
        for (int id : {w.Weapon1, w.Weapon2, w.Weapon3, w.Weapon4, w.Weapon5}) {
            if (id >= 1)
                Expect(static_cast<bool>(ClientWeaponData::Instance()->Find(id)), "stage {} weapon {}", w.StageID, id);
        }
    }
    // Stages that the tutorials and the boss intros name, and the first area of every world.
    for (int stage : {1, 10, 15, 19, 25, 46, 56, 66}) ExpectQuest(stage, "tutorials and intros");
    Expect(static_cast<bool>(ClientMainWorldData::Instance()->Find(1, 1)) &&
               static_cast<bool>(ClientMainWorldData::Instance()->Find(2, 9)),
           "worlds");
    for (const auto& c : ClientDailyCategoryData::Instance()->list) {
        ExpectQuest(c.OpenStageID, fmt::format("category {}", c.CategoryID));
        Expect(MasterDate::Parse(c.StartDate) && MasterDate::Parse(c.EndDate), "category {} dates", c.CategoryID);
        // This index is asked by category id, so every category must have at least one daily
        // quest. The next loop checks the other direction, from quest to category.
        Expect(ClientDailyQuestData::Instance()->areaDic.Contains(c.CategoryID), "category {} quests", c.CategoryID);
    }
    for (const auto& q : ClientDailyQuestData::Instance()->list) {
        const std::string from = fmt::format("daily quest {}", q.QuestID);
        Expect(q.QuestID > 99999, "{}: ids above 99999 mark daily stages", from);
        Expect(static_cast<bool>(ClientDailyCategoryData::Instance()->Find(q.CategoryID)), "{}: category", from);
        ExpectQuest(q.QuestID, from);
        if (q.BeforeOpenQuestID > 0) ExpectQuest(q.BeforeOpenQuestID, from);
        if (q.ItemID > 0) ExpectItem(q.ItemID, from);
    }
    for (const auto& s : ClientStageData::Instance()->list) {
        for (int m : {s.MissionID1, s.MissionID2, s.MissionID3}) {
            // There is no exemption for 0 here: an old stage must fill all three mission slots
            // with existing missions.
            Expect(static_cast<bool>(ClientMissionData::Instance()->Find(m)), "old stage {} mission {}", s.StageID, m);
        }
    }
    for (int gap = -10; gap <= 10; ++gap) {
        // A missing gap may surface as MasterLookupError. Catching it inside the loop lets the
        // other gaps be tested; if it escaped, the test body would end before the collected
        // problems were printed.
        try {
            Expect(ClientDropLevelRateData::Instance()->Find(gap, 0).Level == gap, "drop level gap {}", gap);
        } catch (const MasterLookupError&) {
            Expect(false, "drop level gap {}", gap);
        }
    }
}

// Covers the tables outside battle: gacha, inn, buffs, skill tree, level curves and rewards.
void SampleDataSet::CheckHomeTables() {
    for (const auto& g : ClientGachaSettingData::Instance()->list) {
        Expect(MasterDate::Parse(g.StartDate) && MasterDate::Parse(g.EndDate), "gacha {} dates", g.GachaID);
        for (int unit : {g.PUUnitID1, g.PUUnitID2, g.PUUnitID3}) {
            // Pick-up slots of 0 are unused and need no unit.
            if (unit > 0)
                Expect(static_cast<bool>(ClientUnitData::Instance()->Find(unit)), "gacha {} pick-up", g.GachaID);
        }
    }
    Expect(static_cast<bool>(ClientGachaSettingData::Instance()->Find(99999)), "the tutorial gacha row");
    for (const auto& f : ClientGachaFreeSettingData::Instance()->list) {
        Expect(static_cast<bool>(ClientGachaSettingData::Instance()->Find(f.GachaID)), "free setting {}", f.IDX);
    }
    for (int level = 1; level <= 10; ++level)
        Expect(static_cast<bool>(ClientHouseData_1::Instance()->Find(level)), "inn {}", level);
    for (const auto& l : ClientHouseLevelData::Instance()->list) {
        Expect(static_cast<bool>(ClientHouseData::Instance()->Find(l.HouseID)), "room {}", l.HouseID);
    }
    std::set<int> buffKinds;
    for (const auto& b : ClientPlayerBuffData::Instance()->list) buffKinds.insert(b.Category);
    const std::set<int> allKinds = {
        static_cast<int>(PlayerBuffCategory::PlayerExpUp), static_cast<int>(PlayerBuffCategory::WeaponDropUp),
        static_cast<int>(PlayerBuffCategory::MoneyDropUp), static_cast<int>(PlayerBuffCategory::GachaTicketDropUp)};
    // Equality of the sets fails on a category without any buff row as well as on a category
    // number outside the enum.
    Expect(buffKinds == allKinds, "player buffs of the four categories and no other");
    for (const auto& b : ClientHouseBuffData::Instance()->list) {
        Expect(static_cast<bool>(ClientPlayerBuffData::Instance()->Find(b.PlayerBuffID)), "host buff {}",
               b.HouseBuffID);
    }
    for (const auto& n : ClientSkillTreeData::Instance()->list) {
        Expect(static_cast<bool>(ClientPassiveData::Instance()->Find(n.PassiveID)), "node {}-{}", n.Category, n.ID);
    }
    for (int rank = 1; rank <= 20; ++rank)
        Expect(static_cast<bool>(ClientPassiveLevelData::Instance()->Find(rank)), "rank {}", rank);
    // The same span of levels, 1 to 100, that CheckUnits requires of each unit's status curve.
    // Raising the level cap in the data means changing both loops.
    for (int level = 1; level <= 100; ++level) {
        Expect(static_cast<bool>(ClientExpData::Instance()->FindLevelToExp(level)), "unit level {}", level);
    }
    const int ranks = static_cast<int>(ClientPlayerExpData::Instance()->list.size());
    // The row count serves as the highest rank, so ranks must run from 1 without a gap or a
    // duplicate.
    for (int rank = 1; rank <= ranks; ++rank) {
        Expect(static_cast<bool>(ClientPlayerExpData::Instance()->FindLevelToExp(rank)), "player rank {}", rank);
    }
    for (const auto& m : ClientDailyMissionData::Instance()->list) {
        if (m.RewardItemID > 0) ExpectItem(m.RewardItemID, "daily mission");
    }
    for (const auto& a : ClientAchievementData::Instance()->list) {
        if (a.RewardID > 0) ExpectItem(a.RewardID, "achievement");
        if (a.NextOpenID > 0) Expect(static_cast<bool>(ClientAchievementData::Instance()->Find(a.NextOpenID)), "next");
    }
    // Unlike daily missions and achievements, a stage mission may not leave its reward at 0.
    for (const auto& m : ClientMissionData::Instance()->list) ExpectItem(m.RewardItemID, "stage mission");
    Expect(ClientVersionData::Instance()->Find(11) > 0, "patch version of OS 11");
}

TEST_F(SampleDataSet, LoadsEveryTable) {
    for (const MasterTableInfo& table : MasterTableInfos()) {
        EXPECT_TRUE(table.IsLoaded()) << table.ClassName;
    }
    // The loops of the other test pass over an empty list without checking anything, so the unit
    // list must be shown to have rows.
    EXPECT_FALSE(ClientUnitData::Instance()->list.empty());
}

TEST_F(SampleDataSet, EveryIdARowNamesHasItsRow) {
    CheckUnits();
    CheckWeaponsAndItems();
    CheckEnemies();
    CheckQuests();
    CheckHomeTables();
    EXPECT_TRUE(problems_.empty()) << fmt::format("{}", fmt::join(problems_, "\n"));
}

}  // namespace
