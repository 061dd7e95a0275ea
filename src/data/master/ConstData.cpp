/*
 * Turns small numbers such as rarity, attribute and battle type into sprite names and limits. Each
 * public method passes a fixed table to Pick, directly or through ByRarity or FrameByRarity, which
 * set the first value and the fallback. The functions keep no state, and an unknown value yields a
 * fallback and not an error.
 */
#include "data/master/ConstData.h"

#include <array>
#include <cstddef>

namespace {

// Entry value - first of the table, or the fallback for a value outside it: the range test comes before
// any indexing, so no input reads outside a table.
template <class T, std::size_t N>
T Pick(int value, int first, const std::array<T, N>& table, T fallback) {
    // With first 3 and five entries, 7 gives offset 4 and passes, while 8 gives 5 and falls back.
    // The lower test comes first so that a very negative value never reaches the subtraction,
    // which could overflow.
    if (value < first || value - first >= static_cast<int>(N)) return fallback;
    return table[static_cast<std::size_t>(value - first)];
}

// Rarities 3 to 7; 4 and 6 have no entry.
using RarityNames = std::array<std::string_view, 5>;
// Offset of the five-entry tables: rarity 3 reads entry 0, 5 reads entry 2 and 7 reads entry 4.
constexpr int kFirstRarity = 3;

std::string_view ByRarity(int rarerity, const RarityNames& names) {
    return Pick(rarerity, kFirstRarity, names, std::string_view{});
}

// Frames of rarities 1 to 8, with "Item_Frame_None" outside them.
using FrameNames = std::array<std::string_view, 8>;
constexpr std::string_view kNoFrame = "Item_Frame_None";

// The fallback covers only values outside 1 to 8: 9 gives kNoFrame, but 4 is in range and gives
// its own table entry.
std::string_view FrameByRarity(int rarerity, const FrameNames& names) {
    return Pick(rarerity, 1, names, kNoFrame);
}

constexpr std::array<std::string_view, 3> kElementIcons{"Element_1", "Element_2", "Element_3"};

}  // namespace

std::string_view ConstData::UnitRarerity(int rarerity) {
    return ByRarity(rarerity, {"Rarity_R", "", "Rarity_SR", "", "Rarity_SSR"});
}

// Shares the unit table, so a change to those names shows up here too.
std::string_view ConstData::RarerityIcon(int rarerity) {
    return UnitRarerity(rarerity);
}

std::string_view ConstData::UnitRarerityFrame(int rarerity) {
    return ByRarity(rarerity, {"RarityFrame_R", "", "RarityFrame_SR", "", "RarityFrame_SSR"});
}

std::string_view ConstData::BattleTrainerRarerityFrame(int rarerity) {
    return ByRarity(rarerity,
                    {"Battle_EHensei_Frame_R", "", "Battle_EHensei_Frame_SR", "", "Battle_EHensei_Frame_SSR"});
}

std::string_view ConstData::AttributeRarerityFrame(int rarerity) {
    return ByRarity(rarerity,
                    {"RarityAttributeFrame_R", "", "RarityAttributeFrame_SR", "", "RarityAttributeFrame_SSR"});
}

std::string_view ConstData::GachaRarerityFrame(int rarerity) {
    return ByRarity(rarerity, {"smp01", "", "smp02", "", "smp03"});
}

std::string_view ConstData::WeaponRarerityFrame(int rarerity) {
    return FrameByRarity(rarerity, {"", "", "WeaponEquip_R", "", "WeaponEquip_SR", "", "WeaponEquip_SSR", ""});
}

std::string_view ConstData::ItemRarerityFrame(int rarerity) {
    return FrameByRarity(rarerity, {"", "", "Item_Frame_R", "", "Item_Frame_SR", "", "Item_Frame_SSR", ""});
}

// Rarity 3 gives 30, 5 gives 40 and 7 gives 50. The gaps at 4 and 6 give 0, the same as a value
// out of range, so 0 means no cap is defined.
int32_t ConstData::LevelCap(int rarerity) {
    return Pick(rarerity, kFirstRarity, std::array<int32_t, 5>{30, 0, 40, 0, 50}, 0);
}

// The limit falls as rarity rises: 5 steps at rarity 3, 4 at rarity 5 and 3 at rarity 7.
int32_t ConstData::UnitAwakeningLimit(int rarerity) {
    return Pick(rarerity, kFirstRarity, std::array<int32_t, 5>{5, 0, 4, 0, 3}, 0);
}

std::string_view ConstData::AttributeIcon(int attribute) {
    return Pick(attribute, 1, kElementIcons, std::string_view{});
}

std::string_view ConstData::AttributeRarerityIcon(int attribute) {
    return AttributeIcon(attribute);
}

// Types count from 1, so 1 is Type_Balance and 5 is Type_HP. The array is a temporary, but the
// returned view points at a string literal and stays valid.
std::string_view ConstData::BattleTypeIcon(int battleType) {
    return Pick(battleType, 1,
                std::array<std::string_view, 5>{"Type_Balance", "Type_Damage", "Type_Heal", "Type_Speed", "Type_HP"},
                std::string_view{});
}
