/*
 * Runs the party during battle: the regular tick, the switch of the active unit, the reaction to
 * its death, and two panel animations. Tick heals the bench, marks affordable skills and counts
 * down the switch lock. When the active unit falls, DeadCheck plays the death and queues the next
 * living unit as a Change action; ActiveChange then brings a unit in and returns the battle to
 * Play. Both change the battle state first, which keeps the interval from launching ticks until
 * Play is back.
 */
#include <fmt/format.h>

#include <string>

#include "battle/BattleManager.h"
#include "battle/BattleUnitUI.h"
#include "battle/DamageCalc.h"
#include "battle/DispManager.h"
#include "battle/EnemySide.h"
#include "battle/MissionManager.h"
#include "battle/Seam.h"
#include "battle/UnitManager.h"
#include "data/master/ConstData.h"
#include "foundation/AtlasManager.h"
#include "platform/async/Delay.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/ui/WidgetTweens.h"

namespace {

constexpr float kTickSeconds = 0.1f;
constexpr float kBenchHealSeconds = 5.0f;
constexpr float kChangeDisableSeconds = 2.0f;
// The pinch line in single precision, so that exactly 30 % counts.
constexpr float kPinchRate = 0.3f;

// A missing battle or quest counts as no boss battle, so callers then take the trainer branch.
bool IsBossBattle() {
    const auto& battle = BattleManager::Instance();
    return battle && battle->questData && battle->questData->BattleType == static_cast<int32_t>(BattleType::BossBattle);
}

void SetParentActive(const plat::Ref<plat::Image>& image, bool active) {
    if (!image) return;
    // Switches the image's parent, so whatever else sits under that parent appears and vanishes
    // with it.
    if (auto parent = image->GetTransform()->Parent()) parent->GetGameObject()->SetActive(active);
}

}  // namespace

// Each tick runs on its own; one waiting on the countdown does not hold back the next.
plat::Task<> UnitManager::Tick() {
    plat::Ref<UnitManager> self(this);
    if (auto battle = BattleManager::Instance()) co_await battle->TimerCount();
    if (!self) co_return;

    benchHealTime_ += kTickSeconds;
    // The hearts show the share of the wait that has passed: 2.5 of 5 seconds fills them by half.
    for (const auto& unit : Units)
        if (unit && unit->LifeHeartImage) unit->LifeHeartImage->SetFillAmount(benchHealTime_ / kBenchHealSeconds);
    if (benchHealTime_ >= kBenchHealSeconds) {
        for (const auto& unit : Units)
            if (unit && unit->LifeHeartImage) plat::Tweens::Fill(unit->LifeHeartImage, 0.0f, 0.3f);
        // Zeroed before the awaits below, so a tick that starts in the meantime counts from zero
        // and does not heal a second time.
        benchHealTime_ = 0.0f;
        // The active unit gets nothing from this heal, and the dead are left out because Recover
        // would raise their Hp without clearing IsDead.
        for (const auto& unit : Units)
            if (unit && !unit->IsDead && unit != ActiveUnit) unit->Recover();
    }
    co_await MarkSkills();
    if (self) CountChangeDisable();
}

// A unit is marked once when the gauge reaches its cost; below it the mark goes on every tick.
plat::Task<> UnitManager::MarkSkills() {
    // A copy, because the loop waits on sprite loads; a change to Units during such a wait would
    // otherwise invalidate the iteration.
    const auto units = Units;
    for (const auto& unit : units) {
        if (!unit || !unit->UnitSkillData || !SkillGuage) continue;
        const std::string icon = unit->UnitSkillData->IconName;
        if (SkillGuage->Value() >= static_cast<float>(unit->UnitSkillData->Cost)) {
            if (unit->IsSkill || unit->IsDead) continue;
            // Set before the load is awaited, so an overlapping tick finds the unit marked and
            // does not load the icon again.
            unit->IsSkill = true;
            co_await AtlasManager::SetSprite(unit->SkillImage, ConstData::SkillIconAtlas, icon + "_On");
        } else {
            unit->IsSkill = false;
            co_await AtlasManager::SetSprite(unit->SkillImage, ConstData::SkillIconAtlas, icon + "_Off");
        }
    }
}

// The tick that first sees a block starts its timer; the 20th tick after it lifts the block.
void UnitManager::CountChangeDisable() {
    if (IsChangeDisable && !IsChangeActive) {
        IsChangeActive = true;
        ChangeDisableTime = kChangeDisableSeconds;
    } else if (IsChangeDisable && IsChangeActive) {
        ChangeDisableTime -= kTickSeconds;
        // Both flags fall together; if IsChangeActive stayed up, the next block would carry on
        // with the spent timer instead of starting at two seconds.
        if (ChangeDisableTime <= 0.0f) IsChangeDisable = IsChangeActive = false;
    }
}

plat::Task<> UnitManager::ActiveChange(plat::Ref<UnitController> unit) {
    auto battle = BattleManager::Instance();
    const BattleState state = battle->CurrentState();
    // PlayerDead is not among the refused states, which is what lets the successor queued by
    // DeadCheck come in.
    if (state == BattleState::StageClear || state == BattleState::GameOver || !unit || unit == ActiveUnit) co_return;
    battle->StateChange(BattleState::UnitChange);
    auto outgoing = ActiveUnit;
    // Ends a skill that is still running before the unit leaves, as Dead does for a fallen one.
    if (outgoing && outgoing->IsSkillActive && outgoing->UnitSkill) outgoing->UnitSkill->DeadFinish();
    auto disp = DispManager::Instance();
    if (disp && outgoing) disp->strings.Add("戻れ！ " + outgoing->UnitData->Name + "！");
    // The effect stands for the outgoing unit's low Hp; it is started again below if the incoming
    // unit is in a pinch itself.
    if (PinchEff) PinchEff->Stop(true, plat::ParticleSystemStopBehavior::StopEmittingAndClear);
    if (disp) disp->Clear();

    if (battleUnitUI) co_await battleUnitUI->Change(unit);
    co_await unit->ChangeAppear();
    // A fallen unit keeps its dead icon and gets no countdown. For a living one the countdown runs
    // unawaited, so it does not hold up the switch.
    if (outgoing && !outgoing->IsDead) {
        outgoing->ChangeCountDown().Forget();
        co_await AtlasManager::SetSprite(outgoing->StateImage, ConstData::BattleUnitUIAtlas, "Battle_UnitIcon_OK");
        if (outgoing->StateImage) outgoing->StateImage->SetEnabled(false);
    }
    if (outgoing && outgoing->LifeFrameImage) outgoing->LifeFrameImage->SetColor(plat::Color::White());
    if (unit->LifeFrameImage) unit->LifeFrameImage->SetColor(plat::Color::Gray());
    // The heart shows the bench heal's progress, so it comes back for the unit that leaves and is
    // hidden for the one that enters, which is not healed.
    if (outgoing) SetParentActive(outgoing->LifeHeartImage, true);
    SetParentActive(unit->LifeHeartImage, false);
    co_await AtlasManager::SetSprite(unit->StateImage, ConstData::BattleUnitUIAtlas, "Battle_UnitIcon_Select");
    if (battleUnitUI) battleUnitUI->ResetObj();

    // Assigned only after the panel, the entrance and the icons are done; until here IsActive
    // still answers for the outgoing unit. The resets below keep anything from the unit's earlier
    // turn from carrying over.
    ActiveUnit = unit;
    ActiveUnit->time = 0.0f;
    ActiveUnit->isFirst = true;
    ActiveUnit->IsVoiceAttack = false;
    ActiveUnit->IsAttacked = false;
    if (IsBossBattle()) {
        if (auto* bosses = Seam<IBossManager>::Find()) bosses->CheckBossToUnitWeakness();
    } else if (auto* trainers = Seam<ITrainerManager>::Find()) {
        trainers->CheckTrainerToUnitWeakness();
    }
    // Only the effect is started here: the figure's slide-in and the sound belong to StartPinch,
    // which runs after damage.
    if (PinchEff && static_cast<double>(unit->Hp) / static_cast<double>(unit->HpMax) < kPinchRate) PinchEff->Play();
    if (auto mission = MissionManager::Instance()) mission->UnitChangeCount();
    battle->StateChange(BattleState::Play);
}

plat::Task<> UnitManager::DeadCheck() {
    auto battle = BattleManager::Instance();
    // Changed before the first wait, so no new tick starts while the death plays.
    battle->StateChange(BattleState::PlayerDead);
    if (IsBossBattle()) {
        if (auto* bosses = Seam<IBossManager>::Find(); bosses && bosses->ActiveBoss)
            bosses->ActiveBoss->StopAnimation(true);
    } else if (auto* trainers = Seam<ITrainerManager>::Find(); trainers && trainers->ActiveTrainer) {
        trainers->ActiveTrainer->StopAnimation(true);
    }
    // Awaited before the search below, because Dead sets IsDead and the fallen unit would
    // otherwise be found as its own successor.
    if (ActiveUnit) co_await ActiveUnit->Dead();
    // The first living unit by slot wins, whatever its Hp: with slot 1 dead and slot 2 just
    // fallen, slot 3 is queued. The loop runs through to GameOver only when nobody is left.
    for (const auto& unit : Units) {
        if (!unit || unit->IsDead) continue;
        unit->IsChangeWait = true;
        battle->Enqueue(unit, ActionState::Change);
        co_return;
    }
    battle->StateChange(BattleState::GameOver);
}

void UnitManager::PinchAnim() {
    if (!PinchOlbrin) return;
    PinchSeq = plat::Tweens::NewSequence();
    PinchSeq.Append(plat::Tweens::LocalMoveX(PinchOlbrin, 200.0f, 0.4f));
    // Four hops of 0.2 s between the slide in and the slide out make the whole sequence two
    // seconds long.
    for (float y : {40.0f, -15.0f, 40.0f, -15.0f}) PinchSeq.Append(plat::Tweens::LocalMoveY(PinchOlbrin, y, 0.2f));
    PinchSeq.Append(plat::Tweens::LocalMoveX(PinchOlbrin, 220.0f, 0.4f));
    PinchSeq.Append(plat::Tweens::LocalMoveX(PinchOlbrin, 600.0f, 0.4f));
    PinchSeq.Play();
}

void UnitManager::TargetRateAttack() {
    TargetRateAttackSteps().Forget();
}

// The unit panel's attack-element image against the trainer panel's, by the matchup.
plat::Task<> UnitManager::TargetRateAttackSteps() {
    if (!battleUnitUI || !battleUnitUI->AttackAttributeSprite) co_return;
    auto image = battleUnitUI->AttackAttributeSprite->GetTransform();
    auto* trainers = Seam<ITrainerManager>::Find();
    // Without a trainer manager this is an empty panel, so the tests below skip the trainer's
    // images and only the unit's own image moves.
    const BattleTrainerUI panel = trainers ? trainers->battleTrainerUI : BattleTrainerUI{};
    const auto trainerImage =
        panel.AttackAttributeSprite ? panel.AttackAttributeSprite->GetTransform() : plat::Ref<plat::Transform>();
    const WeaknessState state = DamageCalc::CheckWeaknessState(TargetState::UnitToTrainer);
    if (state != WeaknessState::Weak && state != WeaknessState::Normal && state != WeaknessState::Good) co_return;
    if (battleUnitUI->Eff) battleUnitUI->Eff->Play();
    auto sequence = plat::Tweens::NewSequence();
    // When Weak, both images are pushed the same way by 25 and come back together, 0.3 s in all.
    if (state == WeaknessState::Weak) {
        sequence.Append(plat::Tweens::LocalMoveX(image, -25.0f, 0.2f));
        if (trainerImage) sequence.Join(plat::Tweens::LocalMoveX(trainerImage, -25.0f, 0.2f));
        sequence.Append(plat::Tweens::LocalMoveX(image, 0.0f, 0.1f));
        if (trainerImage) sequence.Join(plat::Tweens::LocalMoveX(trainerImage, 0.0f, 0.1f));
    } else if (state == WeaknessState::Normal) {
        sequence.Append(plat::Tweens::LocalMoveX(image, -80.0f, 0.1f));
        if (trainerImage)
            sequence.Append(plat::Tweens::ShakePosition(trainerImage, 0.2f, 2.0f, 20, 90.0f, false, true));
        // Joined to the trainer image's shake, so the unit's image draws back while the other
        // still trembles from the blow.
        sequence.Join(plat::Tweens::LocalMoveX(image, 0.0f, 0.1f));
    } else {
        if (panel.DefenceAttributeSprite) panel.DefenceAttributeSprite->GetGameObject()->SetActive(true);
        sequence.Append(plat::Tweens::LocalMoveX(image, -80.0f, 0.1f));
        sequence.Append(plat::Tweens::LocalMoveX(image, 0.0f, 0.1f));
    }
    sequence.Play();
    if (state != WeaknessState::Good) co_return;
    // The defence image was switched on for this matchup only. It stays for half a second from the
    // start of the sequence, longer than the 0.2 s of movement, and is then hidden again.
    co_await plat::Delay(500);
    if (panel.DefenceAttributeSprite) panel.DefenceAttributeSprite->GetGameObject()->SetActive(false);
}
