/*
 * Keeps the status panel's buff icons and names in step with the active boss's buffs, and plays
 * the effects that come with an ability. The icon slots and name labels are shared by the bosses
 * through BossManager, so a boss that is not active leaves them alone. Names are refreshed again
 * after an icon has been awaited, since the buff list may have changed meanwhile. The effect
 * methods load through EnemyEntry and carry on without an effect that did not load.
 */
#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/enemy/BattleBossUI.h"
#include "battle/enemy/BossController.h"
#include "battle/enemy/BossManager.h"
#include "battle/enemy/BuffCategoryName.h"
#include "battle/enemy/EnemyBuffIcons.h"
#include "battle/enemy/EnemyEntry.h"
#include "data/master/ClientAbilityData.h"
#include "platform/core/GameObject.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"

namespace {

// BossContent builds four slots, but a full rebuild fills the first three at most; the fourth is
// just emptied.
constexpr size_t kLaidOut = 3;

const ClientAbilityData::Data* Row(int abilityID) {
    auto table = ClientAbilityData::Instance();
    return table ? table->Find(abilityID).Get() : nullptr;
}

BossManager* Manager() {
    auto manager = BossManager::Instance();
    return manager ? manager.Get() : nullptr;
}

bool IsActive(const BossController& boss) {
    auto* manager = Manager();
    return manager && manager->Active() == &boss;
}

}  // namespace

plat::Task<> BossController::BuffIconSet(Buff buff) {
    plat::Ref<BossController> self(this);
    // Runs before the checks so that the names are current even for a buff that gets no icon.
    ActiveBuffTextSet();
    if (!buff || !IsActive(*this)) co_return;
    if (buff->KeepType != BuffData::kKeepTimed && buff->KeepType != BuffData::kKeepPermanent) {
        plat::log::Info("TextSet");
        co_return;
    }
    EnemyBuffIcons::Slots slots = Manager()->BuffIcons;
    co_await EnemyBuffIcons::Set(std::move(slots), buff);
    if (self) ActiveBuffTextSet();
}

plat::Task<> BossController::BuffIconSet() {
    if (!IsActive(*this)) co_return;
    // Manager() needs no null check here, as IsActive has already required one.
    const EnemyBuffIcons::Slots slots = Manager()->BuffIcons;
    for (const auto& slot : slots)
        if (slot) slot->Remove();
    const auto buffs = Buffs.Items();
    for (size_t i = 0; i < buffs.size() && i < slots.size() && i < kLaidOut; ++i) {
        const auto* row = buffs[i] ? Row(buffs[i]->AbilityID) : nullptr;
        // A buff whose ability has no icon ends the row: the buffs after it get no slot.
        if (!row || row->Icon.empty()) break;
        // Fills are started without waiting, so the names below are set even while icons are still
        // loading.
        if (slots[i]) slots[i]->Set(buffs[i]).Forget();
    }
    ActiveBuffTextSet();
}

plat::Task<> BossController::BuffIconReplace(Buff buff, bool isTime) {
    plat::Ref<BossController> self(this);
    if (buff && IsActive(*this)) {
        EnemyBuffIcons::Slots slots = Manager()->BuffIcons;
        co_await EnemyBuffIcons::Replace(std::move(slots), buff, isTime);
    }
    if (self) ActiveBuffTextSet();
}

plat::Task<> BossController::BuffIconDel(Buff) {
    co_return;
}

void BossController::ActiveBuffTextSet() {
    auto* manager = Manager();
    if (!manager || manager->Active() != this || !manager->battleBossUI) return;
    const plat::Ref<plat::Text> names[] = {manager->battleBossUI->BuffName1, manager->battleBossUI->BuffName2,
                                           manager->battleBossUI->BuffName3};
    // With two buffs the third label gets an empty string, which clears a name left from before.
    for (int i = 0; i < 3; ++i)
        if (names[i]) names[i]->SetText(i < Buffs.Count() ? BuffCategoryName(*Buffs[i]) : std::string());
}

// The leading :: picks the free function; without it the call would find this member and recurse
// without end.
std::string BossController::BuffCategoryName(const BuffData& buff) {
    return ::BuffCategoryName(buff);
}

// Without an Effect nothing plays, even if FirstEffect is set. ability is read again after the
// first load, so the caller must keep it alive until then.
plat::Task<> BossController::PlayEffect(const ClientAbilityData::Data& ability, std::optional<plat::Vector3> position) {
    plat::Ref<BossController> self(this);
    if (ability.Effect.empty()) co_return;
    if (ability.FirstEffect.empty()) {
        auto effect = co_await EnemyEntry::TryEffect(ability.Effect, _ActiveBossTransform);
        if (!self || !effect) co_return;
        effect->GetTransform()->SetPosition({-2.4f, -2.0f, 0.0f});
        WaitAndDestroy(effect).Forget();
        co_return;
    }
    // The first effect flies from where the buff came from to the boss's slot; the buff's own plays there.
    plat::Ref<plat::Transform> from;
    if (position) {
        auto origin = plat::GameObject::Create("EffectOrigin");
        origin->GetTransform()->SetPosition(*position);
        from = origin->GetTransform();
    }
    auto first = co_await EnemyEntry::TryEffect(ability.FirstEffect, from);
    if (!self) co_return;
    // Loaded before the flight starts, so it can play the moment the first effect lands; if the
    // first did not load, this one plays at once.
    auto onSlot = co_await EnemyEntry::TryEffect(ability.Effect, GetTransform());
    if (!self) co_return;
    if (first) {
        // The target is read once, so the flight does not follow a boss that moves during that
        // second.
        auto flight = plat::Tweens::Move(first->GetTransform(), GetTransform()->Position(), 1.0f);
        flight.OnStart([first] {
            if (first) first->Play();
        });
        flight.OnComplete([first] {
            if (first) first->Stop(true, plat::ParticleSystemStopBehavior::StopEmittingAndClear);
        });
        co_await flight;
        if (!self) co_return;
    }
    if (onSlot) {
        onSlot->GetTransform()->SetLocalPosition({1.0f, -2.2f, 0.0f});
        onSlot->GetTransform()->SetLocalScale({50.0f, 50.0f, 1.0f});
        onSlot->Play();
    }
}

plat::Task<> BossController::PlayEffect(std::string effect) {
    plat::Ref<BossController> self(this);
    if (effect.empty()) co_return;
    auto ps = co_await EnemyEntry::TryEffect(effect, _ActiveBossTransform, plat::Vector3{1.0f, -2.2f, 0.0f});
    // The wait for the effect's end is detached, so this task completes once the effect is loaded.
    if (self && ps) WaitAndDestroy(ps).Forget();
}
