/*
 * Holds the special skill effects, which turn the rhythm game's result into buffs, debuffs or
 * damage. A routine takes its strength from rate and combo, reads extra numbers from the skill
 * row's text fields, often chosen by the unit's rarity, and hands ability ids with values to
 * BuffManager. Shared helpers do the draw, the field lookup and the target filtering. Fields are
 * parsed when needed, so a malformed one throws in the middle of a routine and leaves buffs
 * already given in place.
 */
#include <fmt/format.h>

#include <cmath>

#include "battle/BattleManager.h"
#include "battle/BuffManager.h"
#include "battle/DamageCalc.h"
#include "battle/EnemySide.h"
#include "battle/Seam.h"
#include "battle/UnitManager.h"
#include "battle/skills/UnitSkill_1.h"
#include "foundation/AssetLoader.h"
#include "foundation/ProbabilityCalclator.h"
#include "platform/async/Delay.h"
#include "platform/base/Error.h"
#include "platform/core/Template.h"
#include "platform/format/NumberParse.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/random/Random.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Slider.h"

namespace {

constexpr const char* kChainAttack = "UnitSkill_Enemy_ChainAttack";
constexpr const char* kTierEffects[] = {"UnitSkill_Unit_KelvoDefenseUp_G", "UnitSkill_Unit_DefenseUp",
                                        "UnitSkill_Unit_KelvoDefenseUp_B"};
constexpr plat::Vector3 kOnUnit{0.75f, -1.65f, 0.0f};
constexpr int kRoutineWaitMs = 1500;
constexpr int kChainHits = 10;
constexpr int kChainGapMs = 150;

AssetLoader& Loader() {
    auto* loader = AssetLoader::Instance().Get();
    if (!loader) throw plat::InvalidOperationError("No asset loader");
    return *loader;
}

}  // namespace

// A rate of 1.5 and a combo of 20 give 30, and an empty combo gives 0. The full combo factor that
// ApplyEffect uses is not included.
float UnitSkill_1::Strength() const {
    return manager->Rate * static_cast<float>(manager->ComboCount);
}

// A missing unit or unit row gives 0, which matches none of the rarities 3, 5 and 7 that the
// routines handle.
int UnitSkill_1::Rarity() const {
    return unit && unit->UnitData ? unit->UnitData->Rarerity : 0;
}

namespace {

// Maps a field number to its text, so callers can compute the number from the rarity. A routine
// that needs another field has to add its case here.
const std::string& ArgText(const ClientUnitSkillData::Data& row, int n) {
    switch (n) {
        case 1:
            return row.Arg1;
        case 5:
            return row.Arg5;
        case 6:
            return row.Arg6;
        case 7:
            return row.Arg7;
        case 8:
            return row.Arg8;
        case 9:
            return row.Arg9;
        case 10:
            return row.Arg10;
        default:
            throw plat::ArgumentError(fmt::format("Arg{} is not read by the routines", n));
    }
}

}  // namespace

// Text that does not parse throws instead of counting as 0, because a silent 0 would look like a
// real value or chance.
int UnitSkill_1::ArgInt(int n) const {
    const std::string& text = ArgText(*skillData, n);
    int32_t value = 0;
    if (!plat::format::TryParseInt32(text, value))
        throw plat::FormatError(fmt::format("Arg{} \"{}\" is not an integer", n, text));
    return value;
}

float UnitSkill_1::ArgFloat(int n) const {
    const std::string& text = ArgText(*skillData, n);
    float value = 0;
    if (!plat::format::TryParseFloat(text, value))
        throw plat::FormatError(fmt::format("Arg{} \"{}\" is not a number", n, text));
    return value;
}

// Rarity 3 reads Arg5, 5 reads Arg6 and 7 reads Arg7. Other rarities return false and leave the
// output untouched, so callers must test the result before using the number.
bool UnitSkill_1::Threshold(int& threshold) const {
    switch (Rarity()) {
        case 3:
            threshold = ArgInt(5);
            return true;
        case 5:
            threshold = ArgInt(6);
            return true;
        case 7:
            threshold = ArgInt(7);
            return true;
        default:
            return false;
    }
}

bool UnitSkill_1::DrawSucceeds() {
    const int r = plat::Random::Range(0, 100);
    int threshold = 0;
    // A draw equal to the threshold succeeds: with 30 in the field, 30 passes and 31 fails. A unit
    // of another rarity fails whatever it draws.
    return Threshold(threshold) && r <= threshold;
}

// Returns a copy of the chosen targets, so a routine that waits inside its loop does not walk the
// manager's own list while others may change it. Without a manager the result is empty and the
// routines do nothing.
std::vector<plat::Ref<UnitController>> UnitSkill_1::LivingPartyTargets() const {
    std::vector<plat::Ref<UnitController>> living;
    if (auto units = UnitManager::Instance())
        for (auto& target : units->UnitSkillSelectTargets)
            if (target && !target->IsDead) living.push_back(target);
    return living;
}

// Reaches the living enemies on the field, not just the ones chosen for this skill. Bosses and
// trainers have separate managers, and the battle type decides which one is asked.
void UnitSkill_1::AddToLivingEnemies(int abilityID, float value) {
    if (IsBossBattle()) {
        if (auto* bosses = Seam<IBossManager>::Find())
            for (auto& boss : bosses->Bosses)
                if (boss && !boss->IsDead) BuffManager::Add(*boss, abilityID, value, false);
        return;
    }
    if (auto* trainers = Seam<ITrainerManager>::Find())
        for (auto& trainer : trainers->Trainers)
            if (trainer && !trainer->IsDead) BuffManager::Add(*trainer, abilityID, value);
}

// Having no active unit is not an error and simply shows nothing, while an effect that cannot be
// loaded throws. The field text only tells the reader of the message where the address came from.
plat::Task<> UnitSkill_1::ShowOnActiveUnit(const std::string& address, std::string field) {
    auto units = UnitManager::Instance();
    plat::Ref<UnitController> active = units ? units->ActiveUnit : plat::Ref<UnitController>();
    if (!active) co_return;
    plat::Ref<plat::ParticleSystem> fx;
    try {
        fx = co_await Loader().LoadInstantiate<plat::ParticleSystem>(address, active->_ActiveUnitTransform);
    } catch (const std::exception&) {
        // A load error and an empty result are both reduced to an empty reference, so one message
        // below covers the two cases.
        fx = {};
    }
    if (!fx) throw plat::InvalidOperationError(fmt::format("the effect \"{}\"{} cannot be shown", address, field));
    // The unit may have been destroyed while the effect was loading.
    if (!active) co_return;
    fx->GetTransform()->SetLocalPosition(kOnUnit);
    // Removal runs detached, so the caller goes on without waiting for the effect to end.
    active->WaitAndDestroy(fx).Forget();
}

plat::Task<> UnitSkill_1::EnemyAltDebuffRoutine() {
    const float strength = Strength();
    // One draw decides for the whole group: the chosen enemies get the alternative ability on
    // success and the normal one on failure, with the same strength.
    const int id = DrawSucceeds() ? abilityData->Arg1 : abilityData->AbilityID;
    for (auto& boss : BossSkillSelectTargets)
        if (boss) BuffManager::Add(*boss, id, strength, false);
    for (auto& trainer : TrainerSkillSelectTargets)
        if (trainer) BuffManager::Add(*trainer, id, strength);
    co_return;
}

// Buffs the chosen party units, then makes two independent draws: b may spill the same ability
// over to the enemies and a may refill the skill gauge. The chances come from Arg5 and Arg7 for
// any rarity, so the rarity lookup is not used here.
plat::Task<> UnitSkill_1::SpillAndRefillRoutine() {
    const float strength = Strength();
    const int a = plat::Random::Range(0, 100);
    const int b = plat::Random::Range(0, 100);
    auto units = UnitManager::Instance();
    for (auto& target : units->UnitSkillSelectTargets)
        if (target) BuffManager::Add(*target, abilityData->AbilityID, strength);
    // The enemies get the fixed value in Arg6, not the strength earned in the rhythm game.
    if (b <= ArgInt(5)) AddToLivingEnemies(abilityData->AbilityID, static_cast<float>(ArgInt(6)));
    if (a <= ArgInt(7)) {
        // Arg8 is the percentage of the skill's cost that comes back: 50 with a cost of 40 refills
        // 20.
        const float refill = static_cast<float>(ArgInt(8)) / 100.0f * static_cast<float>(skillData->Cost);
        if (auto& gauge = units->SkillGuage) {
            const float value = gauge->Value();
            // The gauge stops at 100, so 90 plus a refill of 20 gives 100 and not 110.
            gauge->SetValue(value + refill >= 100.0f ? 100.0f : value + refill);
        }
    }
    co_await plat::Delay(kRoutineWaitMs);
}

plat::Task<> UnitSkill_1::RandomStrengthBuffRoutine() {
    const float strength = Strength();
    for (auto& target : LivingPartyTargets()) BuffManager::Add(*target, abilityData->AbilityID, strength);
    // The wait keeps the skill running for another 1.5 seconds after the buffs are in place.
    co_await plat::Delay(kRoutineWaitMs);
}

// The three rarity fields are buff values here, not chances.
plat::Task<> UnitSkill_1::RarityBonusBuff(bool rarity7Bonus) {
    const float strength = Strength();
    const int rarity = Rarity();
    // Every living target gets the main buff; the second one depends on rarity. A rarity 5 unit
    // with 15 in Arg6 adds the ability in Arg1 with the value 15, and a unit outside 3, 5 and 7
    // adds nothing.
    for (auto& target : LivingPartyTargets()) {
        BuffManager::Add(*target, abilityData->AbilityID, strength);
        int value = 0;
        // Rarity 7 would find a value in Threshold, so the variant without its bonus has to skip
        // before asking.
        if (rarity == 7 && !rarity7Bonus) continue;
        if (Threshold(value)) BuffManager::Add(*target, abilityData->Arg1, static_cast<float>(value));
    }
    co_return;
}

plat::Task<> UnitSkill_1::RarityBonusBuffRoutine4() {
    co_await RarityBonusBuff(true);
}

plat::Task<> UnitSkill_1::RarityBonusBuffRoutine5() {
    co_await RarityBonusBuff(true);
}

plat::Task<> UnitSkill_1::RarityBonusBuffRoutine12() {
    co_await RarityBonusBuff(true);
}

plat::Task<> UnitSkill_1::RarityBonusBuffRoutine17() {
    co_await RarityBonusBuff(true);
}

// Rarity 3 and 5 get the extra buff, while rarity 7 gets the main one alone.
plat::Task<> UnitSkill_1::LowRarityBonusBuffRoutine() {
    co_await RarityBonusBuff(false);
}

// Fires ten sparks at fixed gaps and settles a hit or a miss after each one. The strength is fixed
// at the start, but the base damage and the enemy are looked up again for each hit.
plat::Task<> UnitSkill_1::ChainAttackRoutine() {
    const float strength = Strength();
    std::shared_ptr<plat::Template> effect;
    try {
        // The template is loaded once and copied for each hit, so loading time cannot upset the
        // rhythm of the chain.
        effect = co_await Loader().Load<plat::Template>(kChainAttack);
    } catch (const std::exception&) {
        throw plat::InvalidOperationError(fmt::format("the effect \"{}\" cannot be loaded", kChainAttack));
    }
    const bool boss = IsBossBattle();
    // At most one of the two managers is set, which lets the loop pick the enemy by testing the
    // pointers.
    auto* bosses = boss ? Seam<IBossManager>::Find() : nullptr;
    auto* trainers = boss ? nullptr : Seam<ITrainerManager>::Find();
    int threshold = 0;
    const bool ranked = Threshold(threshold);
    // The coroutine can outlive this component, so the reference is tested after each delay before
    // members are touched.
    plat::Ref<UnitSkill_1> self(this);
    for (int i = 0; i < kChainHits; ++i) {
        const int base = boss ? DamageCalc::Unit2Boss(*unit) : DamageCalc::Unit2Trainer(*unit);
        // Strength is a percentage of the base damage, spread over ten hits and rounded down: 250
        // and 403 give 100.75, so 100 per hit. The 10 is written out and does not follow
        // kChainHits.
        const int damage = static_cast<int>(std::floor(strength * static_cast<float>(base) / 10.0f / 100.0f));
        const int r = plat::Random::Range(0, 100);
        auto spark = plat::Instantiate(*effect);
        const float x = plat::Random::Range(-1.8f, -0.7f);
        const float y = plat::Random::Range(-1.5f, 1.0f);
        auto fx = spark->GetComponent<plat::ParticleSystem>();
        plat::Tweens::LocalMove(spark->GetTransform(), {x, y, 0.0f}, 0.25f)
            .OnStart([fx] {
                if (fx) fx->Play();
            })
            .SetLink(spark);
        co_await plat::Delay(kChainGapMs);
        if (!self) co_return;
        // Without a known rarity there is no hit chance, so the sparks are shown but neither
        // damage nor a miss follows.
        if (!ranked) continue;
        // Read again after the delay, since the active enemy can change or disappear during the
        // chain.
        EnemyCombatant* enemy = nullptr;
        if (bosses) enemy = bosses->ActiveBoss.Get();
        if (trainers) enemy = trainers->ActiveTrainer.Get();
        if (!enemy) continue;
        // Damage and miss run detached, so their own waits do not stretch the gap between hits.
        if (r <= threshold)
            enemy->Damage(damage).Forget();
        else
            enemy->Miss().Forget();
    }
}

plat::Task<> UnitSkill_1::AllEnemyDebuff() {
    AddToLivingEnemies(abilityData->AbilityID, Strength());
    co_return;
}

plat::Task<> UnitSkill_1::AllEnemyDebuffRoutine7() {
    co_await AllEnemyDebuff();
}

plat::Task<> UnitSkill_1::AllEnemyDebuffRoutine8() {
    co_await AllEnemyDebuff();
}

plat::Task<> UnitSkill_1::UpgradeChanceBuffRoutine() {
    const float strength = Strength();
    // A failed draw gives the ordinary buff; the upgraded ability is looked up only after a
    // success, so a wrong Arg8 shows up only then.
    if (!DrawSucceeds()) {
        for (auto& target : LivingPartyTargets()) BuffManager::Add(*target, abilityData->AbilityID, strength);
        co_return;
    }
    const int upgraded = ArgInt(8);
    auto row = ClientAbilityData::Instance()->Find(upgraded);
    if (!row) throw plat::InvalidOperationError(fmt::format("Arg8 {} names no ability row", upgraded));
    // The upgraded row replaces the normal ability and also brings a second one from its own Arg1,
    // which is added without the strength.
    for (auto& target : LivingPartyTargets()) {
        BuffManager::Add(*target, row->AbilityID, strength);
        BuffManager::Add(*target, row->Arg1);
    }
}

plat::Task<> UnitSkill_1::PartyBuffRoutine() {
    const float strength = Strength();
    for (auto& target : LivingPartyTargets()) BuffManager::Add(*target, abilityData->AbilityID, strength);
    co_return;
}

plat::Task<> UnitSkill_1::BuffOrFizzleRoutine() {
    const float strength = Strength();
    // Success here means that the buff is lost: the rarity's threshold is the chance of showing
    // the effect from Arg8 and nothing more.
    if (!DrawSucceeds()) {
        for (auto& target : LivingPartyTargets()) BuffManager::Add(*target, abilityData->AbilityID, strength);
        co_return;
    }
    co_await ShowOnActiveUnit(skillData->Arg8, " (Arg8)");
}

// Draws one tier for the whole party and gives full, half or a fifth of the strength.
plat::Task<> UnitSkill_1::TieredLotteryBuffRoutine() {
    const float strength = Strength();
    ProbabilityCalclator::IntWeights<int> weights;
    const int rarity = Rarity();
    if (rarity == 3 || rarity == 5 || rarity == 7) {
        // The rarity selects two neighbouring fields: 3 reads Arg5 and Arg6, 5 reads Arg7 and
        // Arg8, 7 reads Arg9 and Arg10.
        const int pair = rarity == 3 ? 5 : rarity == 5 ? 7 : 9;
        const int shared = ArgInt(pair), last = ArgInt(pair + 1);
        // The first field counts for both upper tiers: 30 and 40 give the weights 30, 30 and 40.
        weights = {{1, shared}, {2, shared}, {3, last}};
    }
    // With no weights the draw has no key and falls to the lowest tier.
    const int outcome = weights.empty() ? 0 : ProbabilityCalclator::DetermineFromDict(weights);
    auto units = UnitManager::Instance();
    for (auto& target : LivingPartyTargets()) {
        // The effect belongs to the active unit, so it appears once, and not at all if that unit
        // is dead or was not chosen. The loop waits for it to load before going on.
        if (units && target == units->ActiveUnit)
            co_await ShowOnActiveUnit(kTierEffects[outcome == 1 ? 0 : outcome == 2 ? 1 : 2]);
        // A strength of 50 becomes 50, 25 or 10. The lowest tier also switches to the ability
        // whose id is in Arg1 of the skill row.
        if (outcome == 1)
            BuffManager::Add(*target, abilityData->AbilityID, strength);
        else if (outcome == 2)
            BuffManager::Add(*target, abilityData->AbilityID, strength / 2.0f);
        else
            BuffManager::Add(*target, ArgInt(1), strength / 5.0f);
    }
}

plat::Task<> UnitSkill_1::ParamBuffPairRoutine() {
    const float strength = Strength();
    const int rarity = Rarity();
    // Both buffs need numbers from the rarity's fields, so any other rarity ends here without even
    // the main buff.
    if (rarity != 3 && rarity != 5 && rarity != 7) co_return;
    const int arg = rarity == 3 ? 5 : rarity == 5 ? 6 : 7;
    for (auto& target : LivingPartyTargets()) {
        // The pair of fields lies three apart: rarity 5 reads Arg6 and Arg9. Arg6 is a percentage,
        // so 25 is passed on as 0.25, while Arg9 is used as it stands.
        BuffManager::Add(*target, abilityData->AbilityID, strength, ArgFloat(arg) / 100.0f);
        BuffManager::Add(*target, abilityData->Arg1, static_cast<float>(ArgInt(arg + 3)));
    }
}

// The two additional abilities are added without a value, so the rhythm game's result affects the
// first one alone.
plat::Task<> UnitSkill_1::TripleBuffRoutine() {
    const float strength = Strength();
    for (auto& target : LivingPartyTargets()) {
        BuffManager::Add(*target, abilityData->AbilityID, strength);
        BuffManager::Add(*target, abilityData->Arg1);
        BuffManager::Add(*target, abilityData->Arg2);
    }
    co_return;
}

plat::Task<> UnitSkill_1::TripleBuffByRarityRoutine() {
    const float strength = Strength();
    const int rarity = Rarity();
    const bool ranked = rarity == 3 || rarity == 5 || rarity == 7;
    // Rarity 3 pairs Arg5 with Arg8, 5 pairs Arg6 with Arg9 and 7 pairs Arg7 with Arg10. An
    // unranked unit also lands on 7 here, but the loop skips it before any field is read.
    const int arg = rarity == 3 ? 5 : rarity == 5 ? 6 : 7;
    for (auto& target : LivingPartyTargets()) {
        BuffManager::Add(*target, abilityData->AbilityID, strength);
        if (!ranked) continue;
        BuffManager::Add(*target, abilityData->Arg1, static_cast<float>(ArgInt(arg)));
        BuffManager::Add(*target, abilityData->Arg2, static_cast<float>(ArgInt(arg + 3)));
    }
    co_return;
}
