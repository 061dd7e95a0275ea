/*
 * Plays an ability's particle effects around a unit and gives the instances back to the asset
 * loader. With only Effect set, one effect plays at the active unit's model. With FirstEffect set,
 * copies of it travel from a start point to the unit's panel and, for the active unit, to the
 * model; when the travel is over, Effect bursts at each destination. Everything is loaded before
 * the travel starts, so the burst does not wait for a load.
 */
#include <fmt/format.h>

#include <string>
#include <vector>

#include "battle/UnitController.h"
#include "foundation/AssetLoader.h"
#include "platform/async/Delay.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"

namespace {

const plat::Vector3 kBurstPosition{1.0f, -2.2f, 0.0f};

AssetLoader* Loader() {
    auto* loader = AssetLoader::Instance().Get();
    if (!loader) plat::log::Error("No asset loader for a unit effect");
    return loader;
}

// Tolerates an effect that has already gone, which can happen during the waits that come before
// this call.
void Release(const plat::Ref<plat::ParticleSystem>& effect) {
    if (!effect) return;
    if (auto* loader = AssetLoader::Instance().Get()) loader->ReleaseInstance(effect->GetGameObject());
}

plat::Task<> ReleaseWhenDone(plat::Ref<plat::ParticleSystem> effect, float seconds) {
    // Seconds become whole milliseconds: a duration of 1.5 waits 1500 ms.
    co_await plat::Delay(static_cast<int>(seconds * 1000.0f));
    Release(effect);
}

// A travel effect: plays when its move starts and stops (emission off, cleared) when it ends.
plat::Tween Travel(const plat::Ref<plat::ParticleSystem>& effect, plat::Vector3 to, float seconds) {
    auto move = plat::Tweens::Move(effect->GetTransform(), to, seconds);
    // The callbacks hold their own copy of the reference, because the parameter is gone by the
    // time the tween calls them.
    move.OnStart([effect] {
        if (effect) effect->Play();
    });
    move.OnComplete([effect] {
        if (effect) effect->Stop(true, plat::ParticleSystemStopBehavior::StopEmittingAndClear);
    });
    return move;
}

}  // namespace

plat::Task<> UnitController::WaitAndDestroy(plat::Ref<plat::ParticleSystem> ps) {
    if (!ps) co_return;
    ps->Play();
    co_await plat::Delay(static_cast<int>(ps->Duration() * 1000.0f));
    Release(ps);
}

// The travel effects and the footer burst are released once they have finished, like the model effect,
// so that no particle object outlives its effect.
plat::Task<> UnitController::PlayEffect(const ClientAbilityData::Data& ability, std::optional<plat::Vector3> position) {
    if (ability.FirstEffect.empty() && ability.Effect.empty()) co_return;
    plat::Ref<UnitController> self(this);
    auto* loader = Loader();
    if (!loader) co_return;
    // Copied before the first co_await: ability is a reference, and the caller's object need not
    // live as long as this coroutine.
    const std::string first = ability.FirstEffect, effect = ability.Effect;
    if (first.empty()) {
        auto model = co_await loader->LoadInstantiate<plat::ParticleSystem>(effect, _ActiveUnitTransform);
        if (!self || !model) co_return;
        model->GetTransform()->SetLocalPosition({0.75f, -1.65f, 0.0f});
        WaitAndDestroy(model).Forget();
        co_return;
    }
    // Whether the unit is active and where the effect starts are both fixed here, so a switch or a
    // move during the loads does not change them halfway.
    const bool active = IsActive();
    const plat::Vector3 from = position.value_or(GetTransform()->Position());
    auto toIcon = co_await loader->LoadInstantiate<plat::ParticleSystem>(first, {});
    if (!self || !toIcon) co_return;
    toIcon->GetTransform()->SetPosition(from);
    plat::Ref<plat::ParticleSystem> toModel;
    if (active && _ActiveUnitTransform) {
        toModel = co_await loader->LoadInstantiate<plat::ParticleSystem>(first, {});
        if (!self) co_return;
        if (toModel) toModel->GetTransform()->SetPosition(from);
    }
    auto burst = co_await loader->LoadInstantiate<plat::ParticleSystem>(effect, GetTransform());
    if (!self) co_return;
    plat::Ref<plat::ParticleSystem> modelBurst;
    if (active && _ActiveUnitTransform)
        modelBurst = co_await loader->LoadInstantiate<plat::ParticleSystem>(effect, _ActiveUnitTransform);
    if (!self) co_return;

    auto sequence = plat::Tweens::NewSequence();
    sequence.Append(Travel(toIcon, GetTransform()->Position(), 1.0f));
    // Joined, not appended, so both travel at once: the model's copy arrives and is cleared after
    // 0.7 s, and the sequence ends with the icon's after 1.0 s.
    if (toModel) sequence.Join(Travel(toModel, _ActiveUnitTransform->Position(), 0.7f));
    co_await sequence;
    // Released before the test of self, so the travelling instances are given back even when the
    // unit has gone in the meantime.
    Release(toIcon);
    Release(toModel);
    if (!self) co_return;
    if (burst) {
        burst->GetTransform()->SetLocalPosition(kBurstPosition);
        burst->GetTransform()->SetLocalScale({50.0f, 50.0f, 1.0f});
        burst->Play();
        ReleaseWhenDone(burst, burst->Duration()).Forget();
    }
    if (modelBurst) {
        modelBurst->GetTransform()->SetLocalPosition(kBurstPosition);
        modelBurst->GetTransform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        WaitAndDestroy(modelBurst).Forget();
    }
}
