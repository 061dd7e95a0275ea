/*
 * Turns the passives the player has learned into the bonus numbers of a battle. Init collects the
 * master rows of the learned nodes, and each getter sums the values of the passives whose
 * conditions hold at that moment, read through the registered situation. Without a situation the
 * conditional bonuses are left out, while those that need no battle state still count. Completion
 * bonuses read the player's records directly, so after a change to the tree Init must run again to
 * bring the collected rows into line with them.
 */
#include "inn/passives/PassiveManager.h"

#include <fmt/format.h>

#include <utility>

#include "data/master/ClientSkillTreeData.h"
#include "data/player/SkillTreeData.h"
#include "data/player/UserManager.h"
#include "platform/log/Log.h"

namespace {

using Code = PassiveCategory;
using Weakness = IBattleSituation::WeaknessState;
using Target = IBattleSituation::TargetState;
using AttackCategory = IBattleSituation::EnemyAttackCategory;

constexpr int32_t kFullLevel = 4;
constexpr int kCompleteNodes = 5;
// These three differ in unit: the attack speed is in percent and is divided by 100 with the rest
// of its sum, the gauge is added as it stands, and the HP bonus is already a fraction.
constexpr float kCompleteAttackSpeed = 10.0f;
constexpr float kCompleteSkillGuage = 20.0f;
constexpr float kCompleteHpMax = 0.1f;

// The thresholds, in single precision and inclusive.
constexpr float kHpRate33 = 0.33f;
constexpr float kHpRate25 = 0.25f;
constexpr float kTotalHp80 = 0.8f;
constexpr float kTotalHp70 = 0.7f;
constexpr float kTimeLeft30 = 30.0f;
constexpr float kTimeLeft10 = 10.0f;
constexpr float kDoubleSpeed = 2.0f;
constexpr float kTripleSpeed = 3.0f;

// A percent sum becomes a multiplier here, so 25 gives 1.25 and no bonus gives 1. Fraction turns
// the same 25 into 0.25 and no bonus into 0.
float Factor(float percentSum) {
    return 1.0f + percentSum / 100.0f;
}

float Fraction(float percentSum) {
    return percentSum / 100.0f;
}

bool IsBossBattle(const IBattleSituation& s) {
    return s.BattleType() == IBattleSituation::kBossBattle;
}

Weakness UnitToEnemy(const IBattleSituation& s) {
    return s.CheckWeaknessState(IsBossBattle(s) ? Target::UnitToBoss : Target::UnitToTrainer);
}

Weakness EnemyToUnit(const IBattleSituation& s) {
    return s.CheckWeaknessState(IsBossBattle(s) ? Target::BossToUnit : Target::TrainerToUnit);
}

AttackCategory EnemyAttack(const IBattleSituation& s) {
    return IsBossBattle(s) ? s.ActiveBossAttackCategory() : s.ActiveTrainerAttackCategory();
}

int LivingUnits(const IBattleSituation& s) {
    int living = 0;
    for (int32_t slot = 0; slot < IBattleSituation::kUnitSlots; ++slot) living += !s.IsUnitDead(slot);
    return living;
}

}  // namespace

void PassiveManager::Init() {
    // Cleared first, so that a repeated Init does not hold a passive twice.
    list.clear();
    const auto tree = ClientSkillTreeData::Instance();
    const auto passives = ClientPassiveData::Instance();
    // Only the row of the level reached is taken: a node at level 3 adds its level 3 passive, not
    // those of levels 1 and 2.
    for (const auto& node : UserManager::SkillTree) {
        if (!node || node->Level < 1) continue;
        // A node without its rows is left out, so that one bad row costs one passive, not the battle.
        const auto treeRow = tree ? tree->Find(node->Category, node->ID, node->Level) : nullptr;
        if (!treeRow) {
            plat::log::Warning(fmt::format(
                "PassiveManager: learned node category {} id {} level {} has no ClientSkillTreeData row; left out",
                node->Category, node->ID, node->Level));
            continue;
        }
        const auto passive = passives ? passives->Find(treeRow->PassiveID) : nullptr;
        if (!passive) {
            plat::log::Warning(
                fmt::format("PassiveManager: learned node category {} id {} level {} gives passive {}, which has no "
                            "ClientPassiveData row; left out",
                            node->Category, node->ID, node->Level, treeRow->PassiveID));
            continue;
        }
        // The list keeps a plain pointer into the master data, so the row has to live as long as
        // the list is used.
        list.push_back(passive.Get());
    }
}

void PassiveManager::RegisterSituation(std::shared_ptr<const IBattleSituation> situation) {
    situation_ = std::move(situation);
}

MasterRef<ClientPassiveData::Data> PassiveManager::Get(int category) const {
    // The first row of the category wins, in the order of the player's records; a second passive
    // of the same category adds nothing.
    for (const auto* row : list) {
        if (row->Category == category) return {row, ClientPassiveData::ClassName};
    }
    return {nullptr, ClientPassiveData::ClassName};
}

MasterRef<ClientPassiveData::Data> PassiveManager::Get(PassiveCategory category) const {
    return Get(static_cast<int>(category));
}

bool PassiveManager::CategoryComplete(int category) const {
    // Counts the player's own records, not the collected list, so a full node counts even if its
    // master row was left out of the list.
    int full = 0;
    for (const auto& node : UserManager::SkillTree)
        full += node && node->Category == category && node->Level == kFullLevel;
    return full == kCompleteNodes;
}

const IBattleSituation* PassiveManager::Situation() const {
    // Getters ask for the situation on each call, so the flag limits the warning to one per
    // manager.
    if (!situation_ && !situationMissingLogged_) {
        situationMissingLogged_ = true;
        plat::log::Warning("PassiveManager: no battle situation is registered; only the completion bonuses apply");
    }
    return situation_.get();
}

float PassiveManager::Value1(PassiveCategory category) const {
    // A passive the player does not hold counts as 0, which lets the getters add values without
    // testing for it first.
    const auto row = Get(category);
    return row ? static_cast<float>(row->Value1) : 0.0f;
}

float PassiveManager::Value2(PassiveCategory category) const {
    const auto row = Get(category);
    return row ? static_cast<float>(row->Value2) : 0.0f;
}

float PassiveManager::AttackUp() const {
    float sum = 0.0f;
    if (const IBattleSituation* s = Situation()) {
        const int living = LivingUnits(*s);
        // The two do not add up. With one unit alive the first passive is used if held, otherwise
        // the second, whose condition of two or fewer also covers one.
        if (Get(Code::AttackUp_RemainUnitOne) && living == 1) {
            sum += Value1(Code::AttackUp_RemainUnitOne);
        } else if (Get(Code::AttackUp_RemainUnitTwo) && living <= 2) {
            sum += Value1(Code::AttackUp_RemainUnitTwo);
        }
        // The same passive raises the damage taken in the reverse matchup; see DamageTakenUp.
        if (UnitToEnemy(*s) == Weakness::Good) sum += Value1(Code::AttackUp_DamageUp_RPS);
    }
    return Factor(sum);
}

float PassiveManager::AttackSpeedUp() const {
    float sum = 0.0f;
    if (const IBattleSituation* s = Situation()) {
        const int32_t levelDiff = s->UnitBattleLevelDiff();
        // These two do add up: a lead of 1 or more meets both conditions, a lead of 0 only the
        // second.
        if (Get(Code::AttackSpeedUp_ProperLevelHigher) && levelDiff >= 1) {
            sum += Value1(Code::AttackSpeedUp_ProperLevelHigher);
        }
        if (Get(Code::AttackSpeedUp_ProperLevelSameHigher) && levelDiff >= 0) {
            sum += Value1(Code::AttackSpeedUp_ProperLevelSameHigher);
        }
        const float timeLeft = s->BossCountDownTimer();
        // One passive with two steps: at 20 seconds left it adds Value1, at 8 seconds Value1 and
        // Value2.
        if (timeLeft <= kTimeLeft30) {
            sum += Value1(Code::AttackSpeedUp_RemainTime30SecLess);
            if (timeLeft <= kTimeLeft10) sum += Value2(Code::AttackSpeedUp_RemainTime30SecLess);
        }
    }
    if (CategoryComplete(2)) sum += kCompleteAttackSpeed;
    return Fraction(sum);
}

float PassiveManager::DamageCutUp() const {
    float sum = 0.0f;
    if (const IBattleSituation* s = Situation()) {
        if (UnitToEnemy(*s) == Weakness::Normal) sum += Value1(Code::DamageCut_LoseRPS);
        const float hpRate = s->ActiveUnitHpRate();
        // The 33 percent passive replaces the 25 percent one. At a rate of 0.2 a player holding
        // both gets only the first value; at 0.3 the second would give nothing even if held alone.
        if (hpRate <= kHpRate33) {
            if (Get(Code::DamageCut_Hp33PerLess)) {
                sum += Value1(Code::DamageCut_Hp33PerLess);
            } else if (hpRate <= kHpRate25) {
                sum += Value1(Code::DamageCut_Hp25PerLess);
            }
        }
        const AttackCategory attack = EnemyAttack(*s);
        // The comparison relies on the order of the enum codes: 11 and above takes in both skill
        // attacks and both special skills, and leaves out normal attacks and None.
        if (attack >= AttackCategory::SkillAttack15 && EnemyToUnit(*s) == Weakness::Weak) {
            if (Get(Code::DamageCut_EnemySkill_Orlie)) {
                sum += Value1(Code::DamageCut_EnemySkill_Orlie);
            } else if (attack == AttackCategory::SkillAttack20) {
                sum += Value2(Code::DamageCut_EnemySkill_Orlie_Ex);
            } else if (attack == AttackCategory::SkillAttack15) {
                sum += Value1(Code::DamageCut_EnemySkill_Orlie_Ex);
            }
        }
    }
    return Fraction(sum);
}

float PassiveManager::SkillGuageRateUp() const {
    float sum = 0.0f;
    if (const IBattleSituation* s = Situation()) {
        const float speed = s->GameSpeed();
        // At double speed the 3x passive gives its Value2, at triple speed its Value1, each on top
        // of the 2x passive. Any other speed, including 0 while paused, adds nothing.
        if (speed == kDoubleSpeed) {
            sum += Value1(Code::SkillGuageRateUp_2xSpeed);
            sum += Value2(Code::SkillGuageRateUp_3xSpeed);
        } else if (speed == kTripleSpeed) {
            sum += Value1(Code::SkillGuageRateUp_2xSpeed);
            sum += Value1(Code::SkillGuageRateUp_3xSpeed);
        }
        // Strictly below: a highest unit level equal to the quest's adds nothing. The second
        // passive also has a Value2, which SkillGuageUp adds without this condition.
        if (s->HighestUnitLevel() < s->QuestLevel()) {
            sum += Value1(Code::SkillGuageRateUp_ProperLevelLower);
            sum += Value1(Code::SkillGuageRateUp_ProperLevelLower_AddGuage);
        }
        const float totalHp = s->UnitCurrentHpPer();
        // The steps add up: at 0.85 both passives count, at 0.75 only the 70 percent one.
        if (totalHp >= kTotalHp80) sum += Value1(Code::SkillGuageRateUp_TotalHp80Per);
        if (totalHp >= kTotalHp70) sum += Value1(Code::SkillGuageRateUp_TotalHp70Per);
    }
    return Factor(sum);
}

float PassiveManager::RecoverUp() const {
    float sum = 0.0f;
    if (const IBattleSituation* s = Situation()) {
        if (LivingUnits(*s) == IBattleSituation::kUnitSlots) {
            // The plain passive takes the place of the one with guts rather than adding to it. The
            // latter still gives its Value2 through DieHard.
            sum += Get(Code::RecoverRate_AllAlive) ? Value1(Code::RecoverRate_AllAlive)
                                                   : Value1(Code::RecoverRate_AllAlive_GutsAtOnce);
        }
        const float aliveHp = s->UnitCurrentAliveHpPer();
        // At 0.2 the 25 percent passive is used if held, otherwise the 33 percent one; at 0.3 only
        // the 33 percent one can count. The rate covers living units only, so fallen ones do not
        // pull it down.
        if (aliveHp <= kHpRate25) {
            sum += Get(Code::RecoverRate_TotalHp25PerLess) ? Value1(Code::RecoverRate_TotalHp25PerLess)
                                                           : Value1(Code::RecoverRate_TotalHp33PerLess);
        } else if (aliveHp <= kHpRate33) {
            sum += Value1(Code::RecoverRate_TotalHp33PerLess);
        }
    }
    return Factor(sum);
}

float PassiveManager::DamageTakenUp() const {
    float sum = 0.0f;
    if (const IBattleSituation* s = Situation()) {
        // The price of the passive that AttackUp rewards: the same Value1 counts against the
        // player when the enemy's element beats the unit's.
        if (Get(Code::AttackUp_DamageUp_RPS) && UnitToEnemy(*s) == Weakness::Normal) {
            sum += Value1(Code::AttackUp_DamageUp_RPS);
        }
    }
    return Fraction(sum);
}

float PassiveManager::DieHard() const {
    float sum = 0.0f;
    // Needs no battle state, so it counts even before a situation is registered. A Value2 of 30
    // gives 0.3.
    sum += Value2(Code::RecoverRate_AllAlive_GutsAtOnce);
    return Fraction(sum);
}

float PassiveManager::SkillGuageUp() const {
    float sum = 0.0f;
    // A plain sum, not divided by 100: values of 10 and 5 with category 3 complete give 35.
    sum += Value1(Code::SkillGuageUp_BattleStart);
    sum += Value2(Code::SkillGuageRateUp_ProperLevelLower_AddGuage);
    if (CategoryComplete(3)) sum += kCompleteSkillGuage;
    return sum;
}

float PassiveManager::HpMaxUp() const {
    return CategoryComplete(1) ? kCompleteHpMax : 0.0f;
}

float PassiveManager::SkillValueRateUp() const {
    float sum = 0.0f;
    // Both values count together when both passives are held: 10 and 15 give a factor of 1.25.
    sum += Value1(Code::BuffRateUp_JudgmentSevere_50Per);
    sum += Value1(Code::BuffRateUp_JudgmentSevere_33Per);
    return Factor(sum);
}

float PassiveManager::WeaponDropRateUp() const {
    // The row's own number, passed on without Factor or Fraction, so 0 and not 1 means no bonus.
    return Value1(Code::WeaponDropRateUp);
}

float PassiveManager::BattleExpRateUp() const {
    return Value1(Code::BattleExpup);
}

// Both start from 0 on every call, like the other getters.
float PassiveManager::GachaTicketDropUp() const {
    float sum = 0.0f;
    // The two passives add up, and the sum is returned unscaled, as in BreakThrowTicketDropUp.
    sum += Value1(Code::GachaTicketDropRateUp);
    sum += Value1(Code::GachaTicketDropRateUpAddOne);
    return sum;
}

float PassiveManager::BreakThrowTicketDropUp() const {
    float sum = 0.0f;
    sum += Value1(Code::BreakThrowTicketRateUp);
    sum += Value1(Code::BreakThrowTicketRateUpAddOne);
    return sum;
}
