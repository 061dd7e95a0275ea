/*
 * Shows a trainer's buffs in three places: particle effects on the icon and the figure, the icon
 * slots, and the name texts of the status panel. The loading and slot work is left to EnemyEntry
 * and EnemyBuffIcons; the methods here add the trainer's own transforms and slots. The panel is
 * shared through TrainerManager, so only the active trainer writes to it. Coroutines that touch
 * members after a wait hold a Ref to the trainer and stop when it is gone.
 */
#include <string>

#include "battle/enemy/BuffCategoryName.h"
#include "battle/enemy/EnemyBuffIcons.h"
#include "battle/enemy/EnemyEntry.h"
#include "battle/enemy/TrainerController.h"
#include "battle/enemy/TrainerManager.h"
#include "data/master/ConstData.h"
#include "foundation/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

namespace {

const plat::Vector3 kEffectOnIcon{1.0f, -2.2f, 0.0f};

}  // namespace

plat::Task<> TrainerController::PlayEffect(const ClientAbilityData::Data& ability,
                                           std::optional<plat::Vector3> position) {
    plat::Ref<TrainerController> self(this);
    // A buff without an effect shows nothing rather than failing on an empty address.
    if (ability.Effect.empty()) co_return;
    // Without a first effect there is no flight: the effect plays on the figure alone, and the
    // method returns without waiting for it to end.
    if (ability.FirstEffect.empty()) {
        auto effect =
            co_await EnemyEntry::TryEffect(ability.Effect, _ActiveTrainerTransform, plat::Vector3{0.75f, -1.65f, 0.0f});
        if (self && effect) EnemyEntry::WaitAndDestroy(effect).Forget();
        co_return;
    }
    // The first effect flies from where the buff came from to the icon; the buff's own then plays on both.
    plat::Ref<plat::Transform> from;
    if (position) {
        auto origin = plat::GameObject::Create("EffectOrigin");
        origin->GetTransform()->SetPosition(*position);
        from = origin->GetTransform();
    }
    // All three effects are loaded before the flight starts, so no load falls between the arrival
    // and the effects that follow it. Each one may come back empty and is tested on its own.
    auto first = co_await EnemyEntry::TryEffect(ability.FirstEffect, from);
    if (!self) co_return;
    auto icon = GetTransform();
    auto onIcon = co_await EnemyEntry::TryEffect(ability.Effect, icon);
    if (!self) co_return;
    auto onFigure = co_await EnemyEntry::TryEffect(ability.Effect, _ActiveTrainerTransform);
    if (!self) co_return;
    if (first) {
        auto flight = plat::Tweens::Move(first->GetTransform(), GetTransform()->Position(), 1.0f);
        // The callbacks hold their own Ref and test it, because the effect can be destroyed while
        // the tween runs.
        flight.OnStart([first] {
            if (first) first->Play();
        });
        flight.OnComplete([first] {
            if (first) first->Stop(true, plat::ParticleSystemStopBehavior::StopEmittingAndClear);
        });
        // The second of flight is waited out here, which makes the effects below start on arrival.
        co_await flight;
        if (!self) co_return;
    }
    if (onIcon) {
        onIcon->GetTransform()->SetLocalPosition(kEffectOnIcon);
        onIcon->GetTransform()->SetLocalScale({50.0f, 50.0f, 1.0f});
        onIcon->Play();
    }
    // The figure's copy plays only for the active trainer. It uses the same offset as the icon's
    // copy but scale 1 instead of 50.
    if (onFigure && IsActive()) {
        onFigure->GetTransform()->SetLocalPosition(kEffectOnIcon);
        onFigure->GetTransform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        EnemyEntry::WaitAndDestroy(onFigure).Forget();
    }
    // Removed only after the flight, because the first effect was created under it.
    if (from) plat::Destroy(from->GetGameObject());
}

plat::Task<> TrainerController::PlayEffect(const std::string& effect) {
    plat::Ref<TrainerController> self(this);
    if (effect.empty()) co_return;
    auto ps = co_await EnemyEntry::TryEffect(effect, _ActiveTrainerTransform, kEffectOnIcon);
    if (self && ps) EnemyEntry::WaitAndDestroy(ps).Forget();
}

plat::Task<> TrainerController::BuffIconSet(std::shared_ptr<BuffData> buff) {
    plat::Ref<TrainerController> self(this);
    const bool filled = co_await EnemyBuffIcons::Set(BuffIcons, buff);
    // The names are refreshed only when a slot was filled; a rejected buff leaves the panel as it
    // was.
    if (self && filled) ActiveBuffTextSet();
}

plat::Task<> TrainerController::BuffIconReplace(std::shared_ptr<BuffData> buff, bool isTime) {
    co_await EnemyBuffIcons::Replace(BuffIcons, std::move(buff), isTime);
}

plat::Task<> TrainerController::BuffIconDel(std::shared_ptr<BuffData> buff) {
    co_await EnemyBuffIcons::Del(BuffIcons, std::move(buff));
}

void TrainerController::ActiveBuffTextSet() {
    if (!IsActive()) return;
    auto& ui = TrainerManager::Instance()->battleTrainerUI;
    const plat::Ref<plat::Text> names[] = {ui.BuffName1, ui.BuffName2, ui.BuffName3};
    // Names follow the order of Buffs, not of the icon slots. With one buff, the second and third
    // texts are emptied so that old names do not linger; buffs past the third have no text.
    for (int i = 0; i < 3; ++i)
        if (names[i]) names[i]->SetText(i < Buffs.Count() ? BuffCategoryName(*Buffs[i]) : std::string());
}

std::string TrainerController::BuffCategoryName(const BuffData& buff) {
    // The leading colons select the free function; without them the method would call itself.
    return ::BuffCategoryName(buff);
}

void TrainerController::IconHide() {
    auto icon = _transform ? _transform : GetTransform();
    icon->SetLocalPosition({ConstData::BattleTrainerIconHide.x, ConstData::BattleTrainerIconHide.y, 0.0f});
}
