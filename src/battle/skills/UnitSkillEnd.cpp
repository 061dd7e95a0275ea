/*
 * Finishes a skill use once its video has been prepared: waits for playback, closes the canvas,
 * applies the effect and gives the battle back. CheckPlay drives this and ends in Restore when the
 * use is still current, or in AbandonUse when it was cut short. Both undo what Play changed, such
 * as panels, freeze, music and time scale, so a new change made in Play needs its undo in both.
 */
#include <fmt/format.h>

#include "battle/BattleManager.h"
#include "battle/BattleUnitUI.h"
#include "battle/BuffManager.h"
#include "battle/EnemySide.h"
#include "battle/Seam.h"
#include "battle/UnitManager.h"
#include "battle/skills/SkillRoutines.h"
#include "battle/skills/SkillSteps.h"
#include "battle/skills/UnitSkill_1.h"
#include "foundation/AssetLoader.h"
#include "foundation/SoundManager.h"
#include "inn/passives/PassiveManager.h"
#include "platform/async/Delay.h"
#include "platform/format/NumberParse.h"
#include "platform/input/TapGesture.h"
#include "platform/log/Log.h"
#include "platform/storage/AppData.h"
#include "platform/time/Time.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace {

// A missing battle manager counts as ended, so callers leave the time scale alone during teardown.
bool Ended() {
    auto battle = BattleManager::Instance();
    return !battle || IsBattleEnded(battle->CurrentState());
}

}  // namespace

plat::Task<> UnitSkill_1::CheckPlay() {
    // The copy keeps this use's token and objects even if a later Play overwrites use_.
    const Use use = use_;
    auto video = use.video;
    const int64_t start = plat::Time::GameMicros();
    bool played = false;
    // The error flag is read from use_ and not from the copy, because the video's error handler
    // writes it there while this loop waits.
    while (!use_.videoError) {
        if (video && video->IsPlaying()) {
            played = true;
            break;
        }
        // GameMicros counts microseconds, so the limit in milliseconds is multiplied by 1000.
        if (plat::Time::GameMicros() - start >= kGiveUpMs * 1000LL) {
            plat::log::Error("The skill video " + use.file + " did not start in time; the use goes on without it");
            break;
        }
        // When Hold returns false it has already abandoned the use, so the caller just leaves.
        if (!co_await Hold(use, 100)) co_return;
    }
    // The rhythm game starts only once the video has been seen playing; after an error or timeout
    // the flow goes straight to closing and the effect.
    if (played) {
        manager->Play();
        while (video && video->IsPlaying())
            if (!co_await Hold(use, 100)) co_return;
        plat::log::Info("Video Finish");
    }
    manager->Stop();

    if (manager->KoukaText)
        plat::Tweens::Scale(manager->KoukaText->GetTransform(), 0.0f, 0.4f)
            .SetEase(plat::Ease::OutBack)
            .SetLink(manager->KoukaText->GetGameObject());
    if (!co_await Hold(use, 400)) co_return;
    plat::Tweens::ScaleY(use.go->GetTransform(), 0.0f, 0.5f).SetLink(use.go);
    if (use.go->GetTransform()->ChildCount() > 1)
        plat::Tweens::LocalMoveX(use.go->GetTransform()->GetChild(1), -755.0f, 0.5f)
            .SetEase(plat::Ease::OutElastic)
            .SetLink(use.go);
    if (!co_await Hold(use, 500)) co_return;
    use.go->SetActive(false);
    // The player lets go of its texture and clip after the canvas is hidden, so the picture does
    // not vanish while the canvas is still folding.
    if (video) {
        video->SetTargetTexture(nullptr);
        video->SetClip(nullptr);
    }

    // A failing effect is logged and goes no further; otherwise Restore would be skipped and the
    // battle would stay frozen.
    try {
        co_await ApplyEffect();
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("The effect of skill {} failed: {}", skillData->SkillID, e.what()));
    }
    if (!Alive(use)) co_return AbandonUse(use);
    co_await Restore(use);
}

plat::Task<> UnitSkill_1::ApplyEffect() {
    const float factor = SkillSteps::FullComboFactor(*unit, *manager);
    if (skillData->EffectType == 1) {
        // With a factor of 1.2, a Rate of 1.5 and a combo of 20 the value is 1.2 * 30 = 36.
        const float value = factor * (manager->Rate * static_cast<float>(manager->ComboCount));
        const int id = abilityData ? abilityData->AbilityID : skillData->AbilityID;
        // Targets up to 10 are party units and 11 to 20 are enemies. A higher number buffs nobody
        // but still takes the wait below.
        if (skillData->Target <= 10) {
            auto units = UnitManager::Instance();
            for (auto& target : units->UnitSkillSelectTargets)
                if (target) BuffManager::Add(*target, id, value);
        } else if (skillData->Target <= 20) {
            for (auto& boss : BossSkillSelectTargets)
                if (boss) BuffManager::Add(*boss, id, value, false);
            for (auto& trainer : TrainerSkillSelectTargets)
                if (trainer) BuffManager::Add(*trainer, id, value);
        }
        co_await plat::Delay(1500);
    } else if (skillData->EffectType == 11) {
        plat::log::Info(fmt::format("SkillEffect : {}", skillData->EffectType));
        plat::log::Info("SkillArg : " + skillData->Arg4);
        // Arg4 holds the routine number as text; an error thrown here ends up in CheckPlay's
        // catch.
        co_await SkillRoutines::Run(plat::format::ParseInt32(skillData->Arg4), *this);
    }
}

// The use is taken by value because this coroutine waits on DeadCheck after StartInit has begun
// filling the members for the next use.
plat::Task<> UnitSkill_1::Restore(Use use) {
    auto units = UnitManager::Instance();
    units->SkillFinishEffect();
    ShowPanels(true);
    unit->IsSkillActive = false;
    plat::Destroy(use.go);
    if (go == use.go) go = {};
    if (skillAlphaMask) skillAlphaMask->SetEnabled(false);
    // The file goes before StartInit, which writes the next video under a name built the same way;
    // deleting later could remove the new one. A failed delete is logged and the battle still
    // resumes.
    try {
        plat::storage::AppData::Delete(use.file);
    } catch (const std::exception& e) {
        plat::log::Error("The skill video " + use.file + " cannot be deleted: " + e.what());
    }
    StartInit();
    Freeze(false);
    if (auto sound = SoundManager::Instance(); sound && use.musicPaused) sound->UnPauseBGM();
    auto battle = BattleManager::Instance();
    // The battle leaves the skill state before the active enemy's death is checked, and that check
    // is awaited before the time scale returns.
    battle->StateBack();
    if (IsBossBattle()) {
        auto* bosses = Seam<IBossManager>::Find();
        if (bosses && bosses->ActiveBoss && bosses->ActiveBoss->Hp < 1) co_await bosses->DeadCheck();
    } else {
        auto* trainers = Seam<ITrainerManager>::Find();
        if (trainers && trainers->ActiveTrainer && trainers->ActiveTrainer->Hp < 1) co_await trainers->DeadCheck();
    }
    // A clear meanwhile has set its own scale.
    if (!Ended()) plat::Time::SetTimeScale(TempTimeScale);
}

// A use cut short: the new canvas, cut-in and file belong to the next use; this one only gives the battle
// back what it took, unless the battle has ended meanwhile.
void UnitSkill_1::AbandonUse(const Use& use) {
    plat::log::Info(
        fmt::format("The skill of unit {} was cut short", unit && unit->UnitData ? unit->UnitData->UnitID : 0));
    if (use.cutin) {
        if (auto* loader = AssetLoader::Instance().Get()) loader->ReleaseInstance(use.cutin);
        // The member is cleared only if it still holds this use's cut-in, since a new preparation
        // may have stored another.
        if (cutin == use.cutin) cutin = {};
    }
    auto units = UnitManager::Instance();
    if (units) units->IsUnitSkillSelect = false;
    // The rhythm game component is shared between uses, so it is stopped only while no new canvas
    // exists.
    if (manager && manager->isPlaying && !go) manager->Stop();
    auto battle = BattleManager::Instance();
    // The state is stepped back only if the battle is still in the skill state; a later state,
    // such as an ending, is kept.
    if (battle && battle->CurrentState() == BattleState::SkillActivation) battle->StateBack();
    if (Ended()) return;
    ShowPanels(true);
    if (skillAlphaMask) skillAlphaMask->SetEnabled(false);
    if (auto sound = SoundManager::Instance(); sound && use.musicPaused) sound->UnPauseBGM();
    Freeze(false);
    plat::Time::SetTimeScale(TempTimeScale);
}

// Hiding and showing share hiddenPanels_, so the two calls have to be paired on the same object.
void UnitSkill_1::ShowPanels(bool show) {
    if (show)
        SkillSteps::ShowPanels(hiddenPanels_);
    else
        SkillSteps::HidePanels(hiddenPanels_);
}

void UnitSkill_1::Freeze(bool freeze) {
    SkillSteps::Freeze(freeze);
}

// The choice is collected in a local and moved in when finished, replacing both enemy lists whole,
// so targets of an earlier use cannot linger.
plat::Task<> UnitSkill_1::ChooseTargets() {
    SkillSteps::EnemyTargets enemies;
    co_await SkillSteps::ChooseTargets(skillData->Target, unit, enemies);
    TrainerSkillSelectTargets = std::move(enemies.trainers);
    BossSkillSelectTargets = std::move(enemies.bosses);
}
