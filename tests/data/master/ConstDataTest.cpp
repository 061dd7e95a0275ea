/*
 * Pins the constant lookups that turn a rarity, attribute or battle type number into a sprite
 * name, and the caps that depend on rarity. Names are checked by table: each function runs over -1
 * to 9 and then over both ends of the int range. Rarities are 3, 5 and 7; the numbers between them
 * are not rarities and get the empty name or zero.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "data/master/ConstData.h"

namespace {

using Lookup = std::string_view (*)(int);

// The results must hold exactly 11 entries, because the loop indexes them without a bounds check.
struct NameCase {
    const char* name;
    Lookup lookup;
    // Results for the inputs -1, 0 .. 9.
    std::vector<std::string_view> results;
};

// The weapon and item frames give this name for 0 and below and for 9 and above, yet an empty name
// for 1, 2, 4, 6 and 8. The other lookups give an empty name in both situations.
constexpr std::string_view kNone = "Item_Frame_None";

TEST(ConstData, NameLookupsGiveTheirTableAndTheFallbackOutsideIt) {
    const std::vector<NameCase> cases = {
        {"UnitRarerity",
         ConstData::UnitRarerity,
         {"", "", "", "", "Rarity_R", "", "Rarity_SR", "", "Rarity_SSR", "", ""}},
        {"RarerityIcon",
         ConstData::RarerityIcon,
         {"", "", "", "", "Rarity_R", "", "Rarity_SR", "", "Rarity_SSR", "", ""}},
        {"UnitRarerityFrame",
         ConstData::UnitRarerityFrame,
         {"", "", "", "", "RarityFrame_R", "", "RarityFrame_SR", "", "RarityFrame_SSR", "", ""}},
        {"BattleTrainerRarerityFrame",
         ConstData::BattleTrainerRarerityFrame,
         {"", "", "", "", "Battle_EHensei_Frame_R", "", "Battle_EHensei_Frame_SR", "", "Battle_EHensei_Frame_SSR", "",
          ""}},
        {"AttributeRarerityFrame",
         ConstData::AttributeRarerityFrame,
         {"", "", "", "", "RarityAttributeFrame_R", "", "RarityAttributeFrame_SR", "", "RarityAttributeFrame_SSR", "",
          ""}},
        {"GachaRarerityFrame",
         ConstData::GachaRarerityFrame,
         {"", "", "", "", "smp01", "", "smp02", "", "smp03", "", ""}},
        {"WeaponRarerityFrame",
         ConstData::WeaponRarerityFrame,
         {kNone, kNone, "", "", "WeaponEquip_R", "", "WeaponEquip_SR", "", "WeaponEquip_SSR", "", kNone}},
        {"ItemRarerityFrame",
         ConstData::ItemRarerityFrame,
         {kNone, kNone, "", "", "Item_Frame_R", "", "Item_Frame_SR", "", "Item_Frame_SSR", "", kNone}},
        {"AttributeIcon",
         ConstData::AttributeIcon,
         {"", "", "Element_1", "Element_2", "Element_3", "", "", "", "", "", ""}},
        {"AttributeRarerityIcon",
         ConstData::AttributeRarerityIcon,
         {"", "", "Element_1", "Element_2", "Element_3", "", "", "", "", "", ""}},
        {"BattleTypeIcon",
         ConstData::BattleTypeIcon,
         {"", "", "Type_Balance", "Type_Damage", "Type_Heal", "Type_Speed", "Type_HP", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        for (int input = -1; input <= 9; ++input) {
            // Shifted by one because the first entry belongs to -1: input 3 reads entry 4,
            // "Rarity_R" for the unit rarity.
            EXPECT_EQ(c.lookup(input), c.results[static_cast<size_t>(input + 1)]) << c.name << "(" << input << ")";
        }
        // The extremes must match the nearest tested edge, so the fallback holds far outside the
        // table and not just one step beyond it.
        EXPECT_EQ(c.lookup(INT32_MIN), c.results.front()) << c.name;
        EXPECT_EQ(c.lookup(INT32_MAX), c.results.back()) << c.name;
    }
}

TEST(ConstData, CapsByRarityAreZeroOutsideTheThreeRarities) {
    struct Case {
        int rarerity;
        int levelCap;
        int awakeningLimit;
    };
    // Level caps rise with rarity (30, 40, 50) while awakening limits fall (5, 4, 3). The
    // neighbours 4, 6 and 8 catch a range check used in place of exact matches.
    for (const Case& c : {Case{3, 30, 5}, Case{5, 40, 4}, Case{7, 50, 3}, Case{4, 0, 0}, Case{6, 0, 0}, Case{8, 0, 0},
                          Case{0, 0, 0}, Case{-3, 0, 0}, Case{INT32_MAX, 0, 0}}) {
        EXPECT_EQ(ConstData::LevelCap(c.rarerity), c.levelCap) << c.rarerity;
        EXPECT_EQ(ConstData::UnitAwakeningLimit(c.rarerity), c.awakeningLimit) << c.rarerity;
    }
}

}  // namespace
