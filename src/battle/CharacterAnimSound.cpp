/*
 * Plays battle voices when a model's animation reaches a named event. OnAnimationEvent maps the
 * name to a method, and that method uses the fighter active at that moment, not the model that
 * raised the event. With no active fighter, or one without a sound, no voice plays.
 */
#include "battle/CharacterAnimSound.h"

#include "battle/EnemySide.h"
#include "battle/Seam.h"
#include "battle/UnitManager.h"
#include "battle/UnitSound.h"
#include "platform/log/Log.h"

namespace {

// Null when there is no trainer manager, no active trainer or no sound on it, so callers need a
// single test.
ITrainerSound* ActiveTrainerSound() {
    auto* trainers = Seam<ITrainerManager>::Find();
    return trainers && trainers->ActiveTrainer ? trainers->ActiveTrainer->Sound : nullptr;
}

}  // namespace

void CharacterAnimSound::UnitEventSoundPlay() {
    if (auto units = UnitManager::Instance(); units && units->ActiveUnit && units->ActiveUnit->Sound)
        units->ActiveUnit->Sound->VoiceAttack();
    // Logged even when no voice was played, so the line shows only that the event arrived.
    plat::log::Info("ユニット－アタック");
}

void CharacterAnimSound::TrainerEventSoundPlay() {
    if (auto* sound = ActiveTrainerSound()) sound->VoiceAttack();
    plat::log::Info("敵－アタック");
}

void CharacterAnimSound::TrainerEventSoundPlay1() {
    if (auto* sound = ActiveTrainerSound()) sound->VoiceCritical15();
    plat::log::Info("敵－アタック１５");
}

void CharacterAnimSound::TrainerEventSoundPlay2() {
    if (auto* sound = ActiveTrainerSound()) sound->VoiceCritical20();
    plat::log::Info("敵－アタック２０");
}

void CharacterAnimSound::TrainerEventSoundPlay_Wait1() {
    if (auto* sound = ActiveTrainerSound()) sound->VoiceCriticalWait15();
}

void CharacterAnimSound::TrainerEventSoundPlay_Wait2() {
    if (auto* sound = ActiveTrainerSound()) sound->VoiceCriticalWait20();
}

void CharacterAnimSound::OnAnimationEvent(const plat::AnimationEvent& e) {
    // Names must match exactly, including case, and an unknown name is ignored; renaming an event
    // in a model needs the same change here.
    const auto& name = e.FunctionName;
    if (name == "Dummy")
        Dummy();
    else if (name == "UnitEventSoundPlay")
        UnitEventSoundPlay();
    else if (name == "TrainerEventSoundPlay")
        TrainerEventSoundPlay();
    else if (name == "TrainerEventSoundPlay1")
        TrainerEventSoundPlay1();
    else if (name == "TrainerEventSoundPlay2")
        TrainerEventSoundPlay2();
    else if (name == "TrainerEventSoundPlay_Wait1")
        TrainerEventSoundPlay_Wait1();
    else if (name == "TrainerEventSoundPlay_Wait2")
        TrainerEventSoundPlay_Wait2();
}
