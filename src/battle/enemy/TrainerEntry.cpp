/*
 * Brings a monster onto the field, as the first entrance or as a switch-in, and queues switch
 * requests. Both entrances shrink the figure to nothing at its start point, throw the ball, tween
 * the figure to its stand and call the ball back before they set IsAppear. ChangeAppear also sends
 * the outgoing figure away and starts LoadSwitchEffect beside that tween, with isSwitching_
 * telling the load whether its result is still wanted. The coroutines hold a Ref to the monster
 * and test it after their waits, since it can be destroyed while they are suspended.
 */
#include <exception>
#include <string>

#include "battle/BattleManager.h"
#include "battle/DispManager.h"
#include "battle/enemy/EnemyEntry.h"
#include "battle/enemy/TrainerController.h"
#include "battle/enemy/TrainerManager.h"
#include "battle/enemy/TrainerSound.h"
#include "foundation/AssetLoader.h"
#include "foundation/SoundManager.h"
#include "platform/async/Delay.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"

namespace {

const plat::Vector3 kFigureStart{-2.25f, 4.8f, 0.0f};
const plat::Vector3 kFigureStand{-1.15f, 0.5f, 0.0f};

void Log(const std::string& line) {
    if (auto disp = DispManager::Instance()) disp->strings.Add(line);
}

void ClearSpeech() {
    if (auto disp = DispManager::Instance()) disp->Clear();
}

void PlaySE(int index) {
    if (auto sound = SoundManager::Instance()) sound->PlaySE(index);
}

}  // namespace

plat::Task<> TrainerController::Appear() {
    plat::Ref<TrainerController> self(this);
    if (Voices) Voices->VoiceAppear();
    Log(TrainerData->Name + " が現れた！");
    co_await plat::Delay(100);
    if (!self) co_return;
    if (auto manager = TrainerManager::Instance(); manager && manager->battleTrainerUI.AttackSpeedSlider) {
        manager->battleTrainerUI.AttackSpeedSlider->SetMaxValue(Speed);
        manager->battleTrainerUI.AttackSpeedSlider->SetValue(0.0f);
    }
    // The timed switch rule works on this counter, so its wait starts anew with the entrance.
    localChangeAITime = 0;
    if (_ActiveTrainerTransform) {
        _ActiveTrainerTransform->SetLocalScale({0.0f, 0.0f, 0.0f});
        _ActiveTrainerTransform->SetLocalPosition(kFigureStart);
    }
    co_await EnemyEntry::ThrowBall(TrainerData->Name);
    if (!self) co_return;
    if (_ActiveTrainerTransform) {
        auto sequence = plat::Tweens::NewSequence();
        sequence.Append(plat::Tweens::LocalMove(_ActiveTrainerTransform, kFigureStand, 0.5f));
        // Join runs the growth beside the move, so the figure arrives at full size after 0.5 s in
        // all.
        sequence.Join(plat::Tweens::Scale(_ActiveTrainerTransform, 1.0f, 0.5f));
        co_await sequence;
        if (!self) co_return;
    }
    co_await EnemyEntry::ReturnBall();
    if (!self) co_return;
    if (TrainerAnim) TrainerAnim->Play("Wait");
    ClearSpeech();
    if (HideIconImage) HideIconImage->SetEnabled(false);
    IsAppear = true;
    IsChangeFirst = true;
    if (auto manager = TrainerManager::Instance()) manager->CheckTrainerToUnitWeakness();
}

plat::Task<> TrainerController::ChangeAppear() {
    plat::Ref<TrainerController> self(this);
    if (Voices) Voices->VoiceAppear();
    Log("いけっ！ " + TrainerData->Name + "！");
    auto manager = TrainerManager::Instance();
    if (manager && manager->battleTrainerUI.AttackSpeedSlider) {
        manager->battleTrainerUI.AttackSpeedSlider->SetValue(0.0f);
        manager->battleTrainerUI.AttackSpeedSlider->SetMaxValue(Speed);
    }
    localChangeAITime = 0;
    if (_ActiveTrainerTransform) {
        _ActiveTrainerTransform->SetLocalScale({0.0f, 0.0f, 0.0f});
        _ActiveTrainerTransform->SetLocalPosition(kFigureStart);
    }
    for (const auto& blow : {DeathBlow1, DeathBlow2})
        if (blow) blow->Stop(true, plat::ParticleSystemStopBehavior::StopEmittingAndClear);
    co_await EnemyEntry::ThrowBall(TrainerData->Name);
    if (!self) co_return;

    // Fetched again because the manager may have gone while the ball was in flight; without one
    // there is no outgoing figure to move, and the entrance still goes on.
    manager = TrainerManager::Instance();
    auto outgoing = manager
                        ? plat::Ref<TrainerController>(dynamic_cast<TrainerController*>(manager->ActiveTrainer.Get()))
                        : plat::Ref<TrainerController>();
    auto sequence = plat::Tweens::NewSequence();
    // Records whether the sequence received a tween; an empty one is not awaited.
    bool any = false;
    if (_ActiveTrainerTransform) {
        sequence.Append(plat::Tweens::LocalMove(_ActiveTrainerTransform, kFigureStand, 0.4f));
        sequence.Join(plat::Tweens::Scale(_ActiveTrainerTransform, 1.0f, 0.4f));
        any = true;
    }
    if (outgoing && outgoing != self && outgoing->_ActiveTrainerTransform) {
        auto away = outgoing->_ActiveTrainerTransform;
        auto path = plat::Tweens::LocalPath(away, {{0.3f, 4.35f, 0.0f}, {-4.0f, 6.0f, 0.0f}}, 0.7f);
        // The switch effect is a decoration: a failing load is logged and the switch goes on without it.
        path.OnStart([self] {
            if (self) self->LoadSwitchEffect().Forget();
        });
        // Insert takes absolute times, so the two figures overlap: the newcomer arrives at 0.4 s,
        // the outgoing one shrinks from 0.2 s to 0.6 s, and its path ends the sequence at 0.7 s.
        sequence.Insert(0.0f, path);
        sequence.Insert(0.2f, plat::Tweens::Scale(away, 0.0f, 0.4f));
        any = true;
    }
    // Must be up before the sequence is awaited: the load started by the path discards its
    // template when it finds the flag down.
    isSwitching_ = true;
    if (any) {
        co_await sequence;
        if (!self) co_return;
    }
    // Lowered before the release, so a load that ends later gives its template back instead of
    // placing an effect after the cleanup has run.
    isSwitching_ = false;
    ReleaseSwitchEffect();
    co_await EnemyEntry::ReturnBall();
    if (!self) co_return;
    PlaySE(8);
    if (TrainerAnim) TrainerAnim->Play("Wait");
    ClearSpeech();
    if (HideIconImage) HideIconImage->SetEnabled(false);
    IsAppear = true;
}

plat::Task<> TrainerController::LoadSwitchEffect() {
    plat::Ref<TrainerController> self(this);
    auto* loader = AssetLoader::Instance().Get();
    if (!loader) co_return;
    std::shared_ptr<plat::Template> loaded;
    try {
        loaded = co_await loader->Load<plat::Template>("CharacterChange");
    } catch (const std::exception&) {
        plat::log::Error("The switch effect \"CharacterChange\" did not load; the switch goes on without it");
        co_return;
    }
    // The load can outlast the switch or the monster. Its template has then not been stored in
    // ballEffect, so ReleaseSwitchEffect would not find it and it is handed back here.
    if (!self || !isSwitching_) {
        if (auto* l = AssetLoader::Instance().Get()) l->Release(loaded);
        co_return;
    }
    // Frees an effect from an earlier load before the two fields are overwritten, which would
    // otherwise lose track of it.
    ReleaseSwitchEffect();
    ballEffect = loaded;
    ballIns = plat::Instantiate(*ballEffect);
    ballIns->GetTransform()->SetPosition({2.0f, 3.0f, 0.0f});
}

void TrainerController::ReleaseSwitchEffect() {
    // The instance is destroyed before its template is released. Both fields end up empty, so a
    // second call, or one without an effect, does nothing.
    if (ballIns) plat::Destroy(ballIns);
    ballIns = {};
    if (ballEffect)
        if (auto* loader = AssetLoader::Instance().Get()) loader->Release(ballEffect);
    ballEffect.reset();
}

void TrainerController::Change() {
    if (IsDead) return;
    if (!IsChangeWait) {
        // Raised before the request is queued, so further calls skip the queue for as long as it
        // stays up; it is not lowered here.
        IsChangeWait = true;
        if (auto battle = BattleManager::Instance())
            battle->Enqueue(plat::Ref<plat::Component>(this), ActionState::Change);
    }
    PlaySE(8);
    if (Voices) Voices->VoiceAppear();
}
