/*
 * Gives screens and battle code one shared set of constants, so that two places naming the same
 * template or sprite read the same text. The data members are constexpr: they need no start-up
 * step, have no order of initialisation to mind and cannot change at run time. The text constants
 * are views of string literals, which live as long as the program, so a view can be kept without
 * copying its text. The static lookups at the end take a plain int and answer a value they do not
 * list with a fallback instead of an error.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/base/Vector2.h"
#include "platform/base/Vector3.h"

// Fixed values that screens and battle code share: template addresses and scene object names, atlas
// names, caps and slot counts, ticket item ids, the inn host's buff prices, battle-screen positions, and
// lookups from a rarity, element or battle type to a sprite name or a cap. Canvas positions are local
// positions in the battle canvas; world positions are scene units.
class ConstData {
  public:
    // No object of this class can be made; everything is reached through the class name.
    ConstData() = delete;

    static constexpr std::string_view TitleKiyaku = "ConsentConfirmation";
    static constexpr std::string_view Tutorial_Prologue1 = "Prologue1";

    // The three units stand 225 apart at y 80 with the middle one at x 0, so moving one outer unit
    // needs the opposite change on the other to keep the row symmetrical.
    static constexpr plat::Vector2 BattleUnit1Pos{-225, 80};
    static constexpr plat::Vector2 BattleUnit2Pos{0, 80};
    static constexpr plat::Vector2 BattleUnit3Pos{225, 80};
    // The x signs run against those of the unit positions: unit 1 is at -225 but has 63 here, unit
    // 3 is at 225 but has -63.
    static constexpr plat::Vector2 LifeFrameUnit1Pos{63, 25};
    static constexpr plat::Vector2 LifeFrameUnit2Pos{0, 25};
    static constexpr plat::Vector2 LifeFrameUnit3Pos{-63, 25};
    // This row has steps of 223, not 225, so no single offset derives it from the unit positions:
    // the x differences are -6, -8 and -10.
    static constexpr plat::Vector2 BattleUnit1LifePos{-231, -62};
    static constexpr plat::Vector2 BattleUnit2LifePos{-8, -62};
    static constexpr plat::Vector2 BattleUnit3LifePos{215, -62};
    // Unit and enemy values mirror each other in x and share the height, as do the two active
    // positions further down; change them in pairs.
    static constexpr plat::Vector2 BattleUnitDamageTextPos{2.15f, 2.8f};
    static constexpr plat::Vector2 BattleEnemyDamageTextPos{-2.15f, 2.8f};

    // Go by the value, not the constant's name: this one holds "HenseiUnit", while the constant
    // HenseiUnit holds "HenseiUnitIcon".
    static constexpr std::string_view BattleUnit = "HenseiUnit";
    static constexpr std::string_view BattleUnitLife = "UnitGuageReserve";
    static constexpr std::string_view BattleSkillGuage = "UnitSkillGuage";
    static constexpr std::string_view BattleActiveUnit = "";
    static constexpr plat::Vector3 BattleActiveUnitPos{1.15f, 1.85f, 0};
    static constexpr plat::Vector3 BattleActiveEnemyPos{-1.15f, 1.85f, 0};
    static constexpr std::string_view BattleUI = "BreltBattleCanvas";
    static constexpr std::string_view HenseiUnit = "HenseiUnitIcon";
    static constexpr std::string_view HenseiWeapon = "HenseiWeaponIcon";
    static constexpr std::string_view HenseiCatalogUnit = "HenseiCatalogUnitIcon";
    static constexpr std::string_view HenseiCatalogWeapon = "HenseiCatalogWeaponIcon";
    static constexpr std::string_view BattleGameOverPopUp = "GameOverPopup";
    static constexpr std::string_view BattleMenuPopUp = "BattleMenu";
    static constexpr std::string_view BattleRetirePopUp = "Retire";
    static constexpr std::string_view BattleTrainer = "TrainerUnit";
    static constexpr std::string_view BattleBoss = "BossUnit";
    static constexpr std::string_view HouseUnit = "HouseUnitIcon";

    static constexpr plat::Vector2 BattleTrainer1Pos{-230, 23.5f};
    static constexpr plat::Vector2 BattleTrainer2Pos{0, 23.5f};
    static constexpr plat::Vector2 BattleTrainer3Pos{230, 23.5f};
    // Slots 4 and 5 repeat the position of slot 2, so icons placed in these slots together would
    // coincide.
    static constexpr plat::Vector2 BattleTrainer4Pos{0, 23.5f};
    static constexpr plat::Vector2 BattleTrainer5Pos{0, 23.5f};
    // Bosses do not reuse the trainer positions: boss 1 has y 2.7 where the others have 23.5, boss
    // 2 is at x 20, and the outer x values -250 and 255 are not mirror images.
    static constexpr plat::Vector2 BattleBoss1Pos{-250, 2.7f};
    static constexpr plat::Vector2 BattleBoss2Pos{20, 23.5f};
    static constexpr plat::Vector2 BattleBoss3Pos{255, 23.5f};
    static constexpr plat::Vector2 BattleBoss4Pos{0, 23.5f};
    static constexpr plat::Vector2 BattleBoss5Pos{0, 23.5f};
    // Lies 750 to the left of the leftmost slot above, whose x is -250.
    static constexpr plat::Vector2 BattleTrainerIconHide{-1000, 0};

    // One number for all rarities, unlike LevelCap, which gives 30 for rarity 3; the two are not
    // interchangeable.
    static constexpr int32_t UnitLevelCap = 50;
    static constexpr int32_t PassiveLevelCap = 20;
    static constexpr std::string_view ReinforcePopUp = "StrenghenUnit";
    static constexpr std::string_view ReinforceUnitItem = "StrenghenItemFrame";
    static constexpr std::string_view AwakeningPopUp = "AwakeUnit";
    static constexpr std::string_view AwakeningUnitItem = "AwakeItemFrame";
    static constexpr std::string_view PartyNameChangePopUp = "PartyNameChange";
    static constexpr std::string_view UnitFilter = "UnitFilter";
    // Does not depend on rarity, unlike UnitAwakeningLimit, whose results go no higher than 5.
    static constexpr int32_t AwakeningLimit = 10;

    static constexpr std::string_view UnitIconAtlas = "UnitIconAtlas";
    static constexpr std::string_view WeaponIconAtlas = "WeaponIconAtlas";
    static constexpr std::string_view AttributeAtlas = "AttributeAtlas";
    static constexpr std::string_view BattleUnitUIAtlas = "BattleUnitUIAtlas";
    static constexpr std::string_view CommonIconAtlas = "CommonIconAtlas";
    static constexpr std::string_view ItemIconAtlas = "ItemIconAtlas";
    static constexpr std::string_view BuffIconAtlas = "BuffIconAtlas";
    static constexpr std::string_view TypeIconAtlas = "TypeIconAtlas";
    // The value is an atlas name like its neighbours, although the constant's name lacks the
    // ending.
    static constexpr std::string_view TrainerUnitIcon = "TrainerUnitIconAtlas";
    static constexpr std::string_view SkillIconAtlas = "SkillIconAtlas";
    static constexpr std::string_view PassiveIconAtlas = "PassiveIconAtlas";

    static constexpr std::string_view AchieveChildObj = "MissionDetail";
    static constexpr std::string_view QuestSelectPopupDropObj = "QuestSelectPopup_Drop";
    static constexpr std::string_view StoneBuyDetail = "StoneDetails";

    static constexpr int32_t HouseMaxLevel = 10;
    static constexpr std::string_view HouseToggleObj = "HouseToggle";
    static constexpr std::string_view HouseCardBoardMask = "House_Cardboard_Mask";
    static constexpr std::string_view HouseRenovationDone = "MyHouse_RenovationDone";  // in "HouseAtlas"
    static constexpr std::string_view HouseSelected = "House_SelectText";              // in "HouseAtlas"
    static constexpr std::string_view HouseFrame = "MyHouse_Frame";
    static constexpr std::string_view HouseRenovatrionButton = "MyHouse_Renovation";
    static constexpr std::string_view HouseOverallView = "MyHouse_OverallView";
    // Resident and rent slots are separate limits that happen to be equal; changing one leaves the
    // other at 4.
    static constexpr int32_t HouseResidentSlotMax = 4;
    static constexpr int32_t HouseRentSlotMax = 4;
    static constexpr std::string_view FavoriteUnit = "FavoriteUnit";

    // The first four ticket ids are consecutive, but the house ticket is 200101, so a range test
    // from 200001 to 200004 does not cover it.
    static constexpr int32_t GachaTicketID = 200001;
    static constexpr int32_t RTicketID = 200002;
    static constexpr int32_t SRTicketID = 200003;
    static constexpr int32_t SSRTicketID = 200004;
    static constexpr int32_t HouseTicketID = 200101;
    static constexpr int32_t HouseNormalBuffCash = 50;
    static constexpr int32_t HouseDoubleBuffCash = 50;  // the same price as the normal buff
    // The level-cap rule adds 5 per awakening directly; nothing reads these two.
    static constexpr int32_t AwakeningLevelValue = 5;
    static constexpr int32_t UnitLimit = 40;

    // Rarity 3 (R), 5 (SR) and 7 (SSR); every other value gives the empty name.
    static std::string_view UnitRarerity(int rarerity);
    // Rarity is not a running count: passing 1, 2, 3 would find a name only for 3.
    static std::string_view RarerityIcon(int rarerity);
    static std::string_view UnitRarerityFrame(int rarerity);
    static std::string_view BattleTrainerRarerityFrame(int rarerity);
    static std::string_view AttributeRarerityFrame(int rarerity);
    static std::string_view GachaRarerityFrame(int rarerity);
    // 3, 5, 7 as above; 1, 2, 4, 6 and 8 the empty name; below 1 or above 8 "Item_Frame_None".
    static std::string_view WeaponRarerityFrame(int rarerity);
    // An empty result does not catch every unlisted rarity here: 4 gives the empty name, but 9
    // gives "Item_Frame_None".
    static std::string_view ItemRarerityFrame(int rarerity);
    // 30, 40, 50 for 3, 5, 7; 0 otherwise.
    static int32_t LevelCap(int rarerity);
    // 5, 4, 3 for 3, 5, 7; 0 otherwise.
    static int32_t UnitAwakeningLimit(int rarerity);

    // Elements 1 to 3; every other value (4 included) gives the empty name.
    static std::string_view AttributeIcon(int attribute);
    static std::string_view AttributeRarerityIcon(int attribute);
    // Battle types 1 to 5; every other value gives the empty name.
    static std::string_view BattleTypeIcon(int battleType);
};
