/*
 * Plays the shared visual pieces of an enemy's entrance or hit: the ball, particle effects and
 * rising numbers. Each piece looks up the battle or the asset loader for itself and ends quietly
 * when that is missing, so callers need no checks of their own. Effects go through TryEffect first
 * and then WaitAndDestroy, which gives the instance back. Numbers are borrowed from a pool, moved
 * for one second and returned. Objects held across a wait are tested again, as they can be
 * destroyed in the meantime.
 */
#include "battle/enemy/EnemyEntry.h"

#include <exception>

#include "battle/BattleManager.h"
#include "data/master/ConstData.h"
#include "foundation/AssetLoader.h"
#include "platform/async/Delay.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"

namespace EnemyEntry {

plat::Task<> ThrowBall(const std::string& who) {
    auto battle = BattleManager::Instance();
    auto ball = battle ? battle->trainerBall : plat::Ref<TrainerBall>();
    if (!ball) {
        plat::log::Info(who + " enters without a ball: this battle has none");
        co_return;
    }
    co_await ball->Play();
}

plat::Task<> ReturnBall() {
    auto battle = BattleManager::Instance();
    if (battle && battle->trainerBall) co_await battle->trainerBall->Back();
}

plat::Task<plat::Ref<plat::ParticleSystem>> TryEffect(std::string address, plat::Ref<plat::Transform> parent,
                                                      std::optional<plat::Vector3> localPosition) {
    auto* loader = AssetLoader::Instance().Get();
    if (!loader) co_return plat::Ref<plat::ParticleSystem>();
    plat::Ref<plat::GameObject> object;
    try {
        object = co_await loader->LoadInstantiate(address, parent);
    } catch (const std::exception&) {
        // Emptied here so that a load that throws and one that returns nothing share the log and
        // the exit below.
        object = {};
    }
    if (!object) {
        plat::log::Error("The effect \"" + address + "\" did not load; it is skipped");
        co_return plat::Ref<plat::ParticleSystem>();
    }
    // Without a position the instance stays where the load placed it under its parent.
    if (localPosition) object->GetTransform()->SetLocalPosition(*localPosition);
    co_return object->GetComponent<plat::ParticleSystem>();
}

plat::Task<> WaitAndDestroy(plat::Ref<plat::ParticleSystem> ps) {
    if (!ps) co_return;
    ps->Play();
    // Duration is in seconds and Delay takes milliseconds: 1.5 becomes 1500.
    co_await plat::Delay(static_cast<int>(ps->Duration() * 1000.0f));
    if (!ps) co_return;
    // The loader is fetched after the wait rather than kept from before it, since it may be gone
    // by then.
    if (auto loader = AssetLoader::Instance()) loader->ReleaseInstance(ps->GetGameObject());
}

plat::Task<> ShowFieldNumber(std::string text, plat::Color color, std::optional<float> size) {
    auto battle = BattleManager::Instance();
    if (!battle) co_return;
    auto number = battle->DamagePool.Rent();
    if (!number) co_return;
    number->SetText(std::move(text));
    number->SetColor(color);
    if (size) number->SetCharacterSize(*size);
    auto t = number->GetTransform();
    // Detached before it is placed, so that the position is not tied to the parent the number had
    // in its last use.
    t->SetParent(plat::Ref<plat::Transform>());
    t->SetPosition({ConstData::BattleEnemyDamageTextPos.x, ConstData::BattleEnemyDamageTextPos.y, 0.0f});
    co_await plat::Tweens::LocalMoveY(t, 4.0f, 1.0f);
    if (!number) co_return;
    number->SetText("");
    // The manager is looked up again because the battle can end during the second of movement.
    if (auto b = BattleManager::Instance()) b->DamagePool.Ret(number);
}

plat::Task<> ShowIconNumber(plat::Ref<plat::Transform> icon, std::string text) {
    auto battle = BattleManager::Instance();
    if (!battle) co_return;
    auto number = battle->HealPool.Rent();
    if (!number) co_return;
    number->SetText(std::move(text));
    auto t = number->GetTransform();
    // The parent comes first, since the local position and scale that follow are meant relative to
    // the icon.
    t->SetParent(icon);
    t->SetLocalPosition({0.0f, 0.0f, 0.0f});
    t->SetLocalScale({100.0f, 100.0f, 1.0f});
    co_await plat::Tweens::LocalMoveY(t, 150.0f, 1.0f);
    if (!number) co_return;
    // Emptied before it goes back, so the next renter does not start with an old number.
    number->SetText("");
    if (auto b = BattleManager::Instance()) b->HealPool.Ret(number);
}

}  // namespace EnemyEntry
