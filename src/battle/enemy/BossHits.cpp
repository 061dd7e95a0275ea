/*
 * Carries a boss through hits, misses, healing, death and its entrances, keeping Hp, the HP
 * displays, sounds and animations in step. The Damage without an argument works out a unit's hit,
 * runs it through the buffs and calls the manager's DeadCheck when Hp runs out; the one with an
 * argument takes a ready amount. Floating texts and some effects run detached, so the battle
 * doesn't wait for them. Longer coroutines hold a Ref to the boss and test it after waits, since
 * the object can disappear meanwhile. Whether the shared panel follows a change depends on which
 * boss is the manager's active one.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "battle/AbilityCategory.h"
#include "battle/AbilityManager.h"
#include "battle/BattleManager.h"
#include "battle/BuffManager.h"
#include "battle/DamageCalc.h"
#include "battle/DispManager.h"
#include "battle/UnitController.h"
#include "battle/UnitManager.h"
#include "battle/enemy/BattleBossUI.h"
#include "battle/enemy/BossController.h"
#include "battle/enemy/BossManager.h"
#include "battle/enemy/BossSound.h"
#include "battle/enemy/EnemyEntry.h"
#include "data/master/ConstData.h"
#include "foundation/AssetLoader.h"
#include "foundation/AtlasManager.h"
#include "foundation/SoundManager.h"
#include "platform/async/Delay.h"
#include "platform/async/WhenAll.h"
#include "platform/base/Error.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/tween/Tweens.h"

namespace {

using C = AbilityCategory;

constexpr plat::Color kYellow{1.0f, 1.0f, 0.0f, 1.0f};
constexpr plat::Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};

void PlaySE(int index) {
    if (auto sound = SoundManager::Instance()) sound->PlaySE(index);
}

void StopBlow(const plat::Ref<plat::ParticleSystem>& blow) {
    if (blow) blow->Stop(true, plat::ParticleSystemStopBehavior::StopEmittingAndClear);
}

// Rounds down, so fractions of damage are dropped: 7 * 0.2 gives 1.
int Floor(float v) {
    return static_cast<int>(std::floor(v));
}

// An effect that fails to load costs the effect, not the hit or the entry it decorates.
plat::Task<plat::Ref<plat::ParticleSystem>> TryEffect(std::string name, plat::Ref<plat::Transform> parent) {
    auto loader = AssetLoader::Instance();
    if (!loader) co_return plat::Ref<plat::ParticleSystem>();
    try {
        co_return co_await loader->LoadInstantiate<plat::ParticleSystem>(std::move(name), std::move(parent));
    } catch (const std::exception& e) {
        // After the warning control falls to the empty Ref below, so callers test the result
        // instead of catching.
        plat::log::Warning(std::string("Boss effect skipped: ") + e.what());
    }
    co_return plat::Ref<plat::ParticleSystem>();
}

}  // namespace

// The boss's own slot is updated each time, the shared panel only on request: it shows the active
// boss, and a benched one would overwrite its figures.
void BossController::ShowHp(bool onPanel) {
    if (HpSlider) HpSlider->SetValue(static_cast<float>(Hp));
    if (CurrentHPText) CurrentHPText->SetText(std::to_string(Hp));
    if (!onPanel) return;
    auto manager = BossManager::Instance();
    if (!manager || !manager->battleBossUI) return;
    auto& ui = *manager->battleBossUI;
    if (ui.HPSlider) ui.HPSlider->SetValue(static_cast<float>(Hp));
    if (ui.CurrentHPText) ui.CurrentHPText->SetText(std::to_string(Hp));
}

// Borrows a number from DamagePool, lets it rise for a second and hands it back. Nothing of the
// boss is used after the wait, so no Ref to it is held. An empty size leaves the pooled number at
// the size it already has.
plat::Task<> BossController::ShowStageText(std::string text, plat::Color color, std::optional<float> size) {
    auto battle = BattleManager::Instance();
    if (!battle) co_return;
    auto number = battle->DamagePool.Rent();
    if (!number) co_return;
    number->SetText(std::move(text));
    number->SetColor(color);
    if (size) number->SetCharacterSize(*size);
    auto t = number->GetTransform();
    // Detached from any parent first, so that the position below is a world position.
    t->SetParent(plat::Ref<plat::Transform>());
    t->SetPosition({ConstData::BattleEnemyDamageTextPos.x, ConstData::BattleEnemyDamageTextPos.y, 0.0f});
    co_await plat::Tweens::LocalMoveY(t, 4.0f, 1.0f);
    // The number can be destroyed during the tween, for instance with its scene, and must not go
    // back to the pool then.
    if (!number) co_return;
    number->SetText("");
    // The battle manager is fetched again because the one from before the wait may be gone.
    if (auto b = BattleManager::Instance()) b->DamagePool.Ret(number);
}

// Counterpart of ShowStageText for the boss's own slot: it uses HealPool and parents the number to
// the boss, so the positions are local ones.
plat::Task<> BossController::ShowSlotText(std::string text) {
    auto battle = BattleManager::Instance();
    if (!battle) co_return;
    auto number = battle->HealPool.Rent();
    if (!number) co_return;
    number->SetText(std::move(text));
    auto t = number->GetTransform();
    t->SetParent(GetTransform());
    t->SetLocalScale({100.0f, 100.0f, 1.0f});
    t->SetLocalPosition({0.0f, 0.0f, 0.0f});
    co_await plat::Tweens::LocalMoveY(t, 150.0f, 1.0f);
    if (!number) co_return;
    number->SetText("");
    if (auto b = BattleManager::Instance()) b->HealPool.Ret(number);
}

// Order of a hit: base damage, kind-specific reactions, the unit's buffs by weakness state, then
// text and Hp, life steal and last the death check. Later steps build on the reduced or raised d,
// so moving one changes the numbers.
plat::Task<> BossController::Damage() {
    plat::Ref<BossController> self(this);
    PlaySE(9);
    if (Voices) Voices->VoiceDamage();
    int d = DamageCalc::Unit2Boss();
    auto units = UnitManager::Instance();
    plat::Ref<UnitController> unit = units ? units->ActiveUnit : plat::Ref<UnitController>();

    switch (Kind_()) {
        case BossKind::NetBenkei: {
            // The counter is taken from the hit before the unit's modifiers.
            float share = 0.0f;
            // The share depends on the attack-mode stage: 0.2 with the first two flags and the
            // third off, 0.5 once the first four are on, otherwise no counter. A hit of 250 at 0.2
            // costs the unit 50.
            if (IsAttackMode && IsAttackMode_1 && !IsAttackMode_2)
                share = 0.2f;
            else if (IsAttackMode && IsAttackMode_1 && IsAttackMode_2 && IsAttackMode_3)
                share = 0.5f;
            if (share > 0.0f) {
                CO_NetBenkeiCounter2().Forget();
                if (unit) unit->DotDamage(Floor(static_cast<float>(d) * share), plat::Ref<plat::Transform>());
            }
            break;
        }
        case BossKind::Netabare:
            // On an even attackType each hit taken adds 30% of the base Attack to netabareAttack;
            // with Attack 1005 that is 301.
            if (attackType % 2 == 0) {
                // Added in 64 bits and capped, since the bonus builds up over hits and would
                // overflow an int32_t sum.
                netabareAttack = static_cast<int32_t>(std::min<int64_t>(
                    static_cast<int64_t>(netabareAttack) + Floor(static_cast<float>(Attack) * 0.3f), INT32_MAX));
                auto up = co_await TryEffect("Buff_AttackUp", _ActiveBossTransform);
                if (!self) co_return;
                if (up) {
                    up->GetTransform()->SetPosition({-2.4f, -2.0f, 0.0f});
                    WaitAndDestroy(up).Forget();
                }
            }
            break;
        default:
            break;
    }

    // Red at size 7 is the look of a neutral hit; the branches below replace it for good and bad
    // matchups.
    std::optional<float> size = 7.0f;
    plat::Color color = plat::Color::Red();
    const WeaknessState w = DamageCalc::CheckWeaknessState(TargetState::UnitToBoss);
    if (w == WeaknessState::Good && unit) {
        plat::Ref<plat::Transform> at = unit->_ActiveUnitTransform;
        if (BuffManager::CheckBuff(*unit, C::AttackWinDamageUp)) {
            auto eff = co_await TryEffect("UnitSkill_Enemy_AttributeAttack", at);
            if (eff) eff->Play();
        }
        bool fired = false;
        // Each buff rolls for itself, with Arg1 as its chance, and those that fire multiply: two
        // with Value 50 turn 100 into 150, then 225.
        for (const auto& b : BuffManager::GetUnitValues(*unit, C::AttributeProbWinDamageUp)) {
            if (b->Arg1 >= plat::Random::Value()) {
                d = Floor((b->Value / 100.0f + 1.0f) * static_cast<float>(d));
                fired = true;
            }
        }
        // One effect plays however many buffs fired.
        if (fired) {
            auto eff = co_await TryEffect("UnitSkill_Enemy_AttributeAttack", at);
            if (eff) eff->Play();
        }
        // The effect loads above are waits, so boss and unit are tested before they are used
        // further.
        if (!self || !unit) co_return;
        // This value is a factor, not a percentage: 1.5 turns 200 into 300. At 0 the hit stays as
        // it is.
        const float up = BuffManager::GetUnitValue(*unit, C::AttributeWinDamageUp);
        if (up > 0.0f) d = Floor(up * static_cast<float>(d));
        // The unit's last such buff lowers the hit by its Value in percent, never below 0.
        const auto downs = BuffManager::GetUnitValues(*unit, C::AttributeWinDamageDown);
        if (!downs.empty() && downs.back()) {
            // A Value of 30 keeps 0.7 of the hit and 120 keeps nothing; the upper limit stops a
            // negative Value from raising the damage.
            const float keep = std::clamp(1.0f - downs.back()->Value / 100.0f, 0.0f, 1.0f);
            d = Floor(keep * static_cast<float>(d));
        }
        color = kYellow;
        size = 10.0f;
    } else if (unit) {
        // Covers the neutral matchup as well as the losing one; the value is again a factor, and
        // only the losing case changes the colour.
        const float v = BuffManager::GetUnitValue(*unit, C::AttributeDrawLoseDamageDown);
        if (v > 0.0f) d = Floor(v * static_cast<float>(d));
        if (w != WeaknessState::Normal) {
            color = kCyan;
            size.reset();
        }
    }
    // Without this floor a negative result would add Hp below.
    d = std::max(0, d);
    // Shows the full hit even when less Hp is left: 100 against 40 Hp reads 100 and leaves 0.
    ShowStageText(std::to_string(d), color, size).Forget();
    Hp = std::max(0, Hp - d);
    ShowHp(true);

    if (unit) {
        const float steal = AbilityManager::GetUnitValue(*unit, C::LifeSteelUp);
        // Drawn whether or not the unit steals, as on the trainer side, so both sides draw alike.
        const bool drawn = plat::Random::Value() <= steal / 100.0f;
        // The ability's value is the chance in percent, not the amount. The amount is fixed at 5%
        // of the final hit, so 210 gives back 10.
        if (steal > 0.0f && drawn) unit->Recover(Floor(static_cast<float>(d) * 0.05f));
    }
    // Awaited, so the death handling has finished before this hit counts as done.
    if (Hp < 1) {
        if (auto manager = BossManager::Instance()) co_await manager->DeadCheck();
    }
}

// Applies a ready amount with no buffs, sound or life steal, and doesn't call DeadCheck itself.
// The text appears on the stage for the active boss and over the slot for a benched one.
plat::Task<> BossController::Damage(int damage) {
    auto manager = BossManager::Instance();
    const bool active = manager && manager->ActiveBoss.Get() == this;
    if (active)
        ShowStageText(std::to_string(damage), plat::Color::Blue(), 7.0f).Forget();
    else
        ShowSlotText(std::to_string(damage)).Forget();
    Hp = std::max(0, Hp - damage);
    ShowHp(active);
    co_return;
}

plat::Task<> BossController::Miss() {
    PlaySE(16);
    if (Voices) Voices->VoiceDamage();
    ShowStageText("Miss", plat::Color::Gray(), 7.0f).Forget();
    co_return;
}

// The text shows the full value even when the cap cuts it: 20 at 95 of 100 Hp reads 20 and ends at
// 100.
void BossController::Recover(int value) {
    ShowSlotText(std::to_string(value)).Forget();
    Hp = std::min(Hp + value, HpMax);
    auto manager = BossManager::Instance();
    ShowHp(manager && manager->ActiveBoss.Get() == this);
}

// Takes over the effect: plays it once, then releases the instance. Duration is in seconds and
// Delay in milliseconds, so 1.5 becomes 1500.
plat::Task<> BossController::WaitAndDestroy(plat::Ref<plat::ParticleSystem> ps) {
    if (!ps) co_return;
    ps->Play();
    co_await plat::Delay(static_cast<int>(ps->Duration() * 1000.0f));
    if (!ps) co_return;
    if (auto loader = AssetLoader::Instance()) loader->ReleaseInstance(ps->GetGameObject());
}

plat::Task<> BossController::Dead() {
    plat::Ref<BossController> self(this);
    // Set before the first wait, so Change and the manager's search for a switch target already
    // pass over this boss while its death animation runs.
    IsDead = true;
    if (auto battle = BattleManager::Instance())
        battle->CurrentEnemyCount.SetValue(battle->CurrentEnemyCount.Value() - 1);
    if (BossAnim) BossAnim->Play("Dead2");
    PlaySE(10);
    if (Voices) Voices->VoiceDead();
    co_await plat::Delay(900);
    if (!self) co_return;
    // The last of the chained trio marks the trio's first slot.
    BossController* marked = this;
    if (BossData->EnemyID == 1007) {
        auto manager = BossManager::Instance();
        if (manager && manager->Boss(0)) marked = manager->Boss(0);
    }
    // The marked boss may be another object than this one, so it gets its own Ref across the
    // sprite load.
    plat::Ref<BossController> target(marked);
    auto sprite = co_await AtlasManager::Get("BattleUnitUIAtlas", "Battle_EHensei_Dead");
    if (!target || !target->DeadIconImage) co_return;
    target->DeadIconImage->SetSprite(sprite);
    target->DeadIconImage->SetEnabled(true);
}

// First entrance, with nobody to replace: the figure starts at scale 0, the ball is thrown, then
// the figure grows while moving to its place. The flags at the end are set only once it stands
// there.
plat::Task<> BossController::Appear() {
    plat::Ref<BossController> self(this);
    if (Voices) Voices->VoiceAppear();
    if (auto disp = DispManager::Instance()) disp->strings.Add(BossData->Name + " が現れた！");
    co_await plat::Delay(100);
    if (!self) co_return;
    auto manager = BossManager::Instance();
    if (manager && manager->battleBossUI && manager->battleBossUI->AttackSpeedSlider) {
        // The gauge runs from 0 to the boss's Speed, so its range has to be set anew for each boss
        // that enters.
        manager->battleBossUI->AttackSpeedSlider->SetMaxValue(Speed);
        manager->battleBossUI->AttackSpeedSlider->SetValue(0.0f);
    }
    localChangeAITime = 0;
    if (_ActiveBossTransform) {
        _ActiveBossTransform->SetLocalScale({0.0f, 0.0f, 0.0f});
        _ActiveBossTransform->SetLocalPosition({-1.8f, 4.8f, 0.0f});
    }
    co_await EnemyEntry::ThrowBall(BossData->Name);
    if (!self) co_return;
    if (_ActiveBossTransform) {
        // Both tweens are created before the first is awaited, so they overlap and the entrance
        // takes about half a second, not a whole one.
        auto move = plat::Tweens::LocalMove(_ActiveBossTransform, {0.0f, 0.0f, 0.0f}, 0.5f);
        auto grow = plat::Tweens::Scale(_ActiveBossTransform, 1.0f, 0.5f);
        co_await move;
        co_await grow;
        if (!self) co_return;
    }
    co_await EnemyEntry::ReturnBall();
    if (!self) co_return;
    if (BossAnim) BossAnim->Play("Wait");
    if (auto disp = DispManager::Instance()) disp->Clear();
    if (HideIconImage) HideIconImage->SetEnabled(false);
    IsAppear = true;
    IsChangeFirst = true;
    if (auto m = BossManager::Instance()) m->CheckBossToUnitWeakness();
}

// Entrance during a switch, run from BossManager::ActiveChange. It moves the old figure out while
// the new one comes in, and leaves IsChangeFirst and the weakness check to ActiveChange.
plat::Task<> BossController::ChangeAppear() {
    plat::Ref<BossController> self(this);
    if (Voices) Voices->VoiceAppear();
    if (auto disp = DispManager::Instance()) disp->strings.Add("いけっ！ " + BossData->Name + "！");
    auto manager = BossManager::Instance();
    if (manager && manager->battleBossUI && manager->battleBossUI->AttackSpeedSlider) {
        manager->battleBossUI->AttackSpeedSlider->SetValue(0.0f);
        manager->battleBossUI->AttackSpeedSlider->SetMaxValue(Speed);
    }
    localChangeAITime = 0;
    if (_ActiveBossTransform) {
        _ActiveBossTransform->SetLocalScale({0.0f, 0.0f, 0.0f});
        _ActiveBossTransform->SetLocalPosition({-2.25f, 4.8f, 0.0f});
    }
    StopBlow(DeathBlow1);
    StopBlow(DeathBlow2);
    co_await EnemyEntry::ThrowBall(BossData->Name);
    if (!self) co_return;
    // Works because ActiveChange assigns ActiveBoss only after this coroutine: the active boss is
    // still the one leaving.
    BossController* out = manager ? manager->Active() : nullptr;
    plat::Ref<plat::Transform> outgoing = out ? out->_ActiveBossTransform : plat::Ref<plat::Transform>();
    auto seq = plat::Tweens::NewSequence();
    bool any = false;
    if (_ActiveBossTransform) {
        seq.Append(plat::Tweens::LocalMove(_ActiveBossTransform, {0.0f, 0.0f, 0.0f}, 0.4f));
        seq.Join(plat::Tweens::Scale(_ActiveBossTransform, 1.0f, 0.4f));
        any = true;
    }
    if (outgoing) {
        auto path = plat::Tweens::LocalPath(outgoing, {{0.3f, 4.35f, 0.0f}, {-4.0f, 6.0f, 0.0f}}, 0.7f);
        // Join attaches to the preceding tween, so the path has to open the sequence when there is
        // no incoming figure.
        if (any)
            seq.Join(path);
        else
            seq.Append(path);
        // The callback sits at time 0, so the effect starts loading as the figures begin to move;
        // the captured Ref guards against a boss that has gone.
        seq.InsertCallback(0.0f, [self] {
            if (self) self->StartSwitchEffect().Forget();
        });
        // Shrinks the leaving figure from 0.2 to 0.6 seconds, inside its 0.7 second path.
        seq.Insert(0.2f, plat::Tweens::Scale(outgoing, 0.0f, 0.4f));
        any = true;
    }
    if (any) co_await plat::Tween(seq);
    if (!self) co_return;
    // Filled by StartSwitchEffect; released and cleared here so the next switch starts with an
    // empty field.
    if (ballIns) {
        if (auto loader = AssetLoader::Instance()) loader->ReleaseInstance(ballIns);
        ballIns = nullptr;
    }
    co_await EnemyEntry::ReturnBall();
    if (!self) co_return;
    PlaySE(8);
    if (BossAnim) BossAnim->Play("Wait");
    if (auto disp = DispManager::Instance()) disp->Clear();
    if (HideIconImage) HideIconImage->SetEnabled(false);
    IsAppear = true;
}

plat::Task<> BossController::StartSwitchEffect() {
    plat::Ref<BossController> self(this);
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    try {
        auto effect = co_await loader->LoadInstantiate("CharacterChange");
        // With the boss gone nobody would hold the new instance, so it is released on the spot.
        if (!self) {
            loader->ReleaseInstance(effect);
            co_return;
        }
        ballIns = effect;
        ballIns->GetTransform()->SetPosition({2.0f, 3.0f, 0.0f});
    } catch (const std::exception& e) {
        plat::log::Warning(std::string("Boss switch effect skipped: ") + e.what());
    }
}

// Only asks for a switch by queueing an action. A dead boss is ignored, and IsChangeWait stops a
// second request from being queued while one is pending; sound and voice still play.
void BossController::Change() {
    if (IsDead) return;
    if (!IsChangeWait) {
        IsChangeWait = true;
        if (auto battle = BattleManager::Instance())
            battle->Enqueue(plat::Ref<plat::Component>(this), ActionState::Change);
    }
    PlaySE(8);
    if (Voices) Voices->VoiceAppear();
}
