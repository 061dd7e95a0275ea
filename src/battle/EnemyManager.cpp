/*
 * Leads the sortie's enemies onto the field one after another. Initialize sets the range and
 * creates the first enemy with the shared panel. When an enemy's HP runs out its Damage calls
 * Spawn, which records the drops, removes it, and either clears the stage or creates the next one.
 * CurrentNo is the shared index into UserManager::MissionEnemyData and must move on before the
 * next creation. The battle state is EnemyDead for the whole change and returns to Play once the
 * new enemy has entered.
 */
#include "battle/EnemyManager.h"

#include <string>

#include "battle/BattleManager.h"
#include "battle/DispManager.h"
#include "battle/DropItem.h"
#include "battle/Seam.h"
#include "battle/UnitManager.h"
#include "data/master/ConstData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "platform/async/Delay.h"
#include "platform/base/Error.h"
#include "platform/core/GameObject.h"

namespace {

plat::Ref<plat::Transform> BattleCanvas() {
    auto canvas = plat::GameObject::Find(BattleManager::kBattleCanvas);
    return canvas ? canvas->GetTransform() : plat::Ref<plat::Transform>();
}

// Loads a template, clones it and hands the template back.
plat::Task<plat::Ref<plat::GameObject>> Clone(std::string name, plat::Ref<plat::Transform> parent) {
    auto loader = AssetLoader::Instance();
    if (!loader) throw plat::InvalidOperationError("No asset loader");
    auto loaded = co_await loader->Load<plat::Template>(std::move(name));
    // The clone must be made before the template is released below.
    auto clone = plat::Instantiate(*loaded, parent);
    loader->Release(loaded);
    co_return clone;
}

}  // namespace

void EnemyManager::Awake() {
    DestroyIfDuplicate();
    // Registering is what lets DamageCalc find this side and its ActiveEnemy.
    Seam<IEnemyManager>::Register(*this, plat::Ref<plat::Object>(this));
}

void EnemyManager::OnDestroy() {
    Seam<IEnemyManager>::Remove(*this);
    Dispose();
}

plat::Task<> EnemyManager::Initialize() {
    if (UserManager::MissionEnemyData.empty()) throw plat::InvalidOperationError("The sortie has no enemies");
    CurrentNo = 0;
    // The last valid index, not a count: three enemies give 2.
    MaxNo = static_cast<int>(UserManager::MissionEnemyData.size()) - 1;
    co_await BattleEnemyCreate();
}

// The enemy at no, cloned at its place and set up.
plat::Task<> EnemyManager::CreateAt(int no) {
    const auto& enemy = UserManager::MissionEnemyData.at(static_cast<size_t>(no));
    EnemyData = ClientEnemyData::Instance()->Find(enemy->EnemyID);
    // Checked before cloning, since the row names the prefab to load.
    if (!EnemyData) throw plat::InvalidOperationError("No enemy row for " + std::to_string(enemy->EnemyID));
    auto clone = co_await Clone(EnemyData->Prefab, {});
    _ActiveEnemyTransform = clone->GetTransform();
    _ActiveEnemyTransform->SetPosition(ConstData::BattleActiveEnemyPos);
    _ActiveEnemyTransform->SetEulerAngles({0.0f, 180.0f, 0.0f});
    _ActiveEnemy = clone->AddComponent<EnemyController>();
    _ActiveEnemy->_ActiveEnemyTransform = _ActiveEnemyTransform;
    // Published before Initialize, so hit calculations refer to the new enemy from here on.
    ActiveEnemy = _ActiveEnemy;
    co_await _ActiveEnemy->Initialize(0, no);
}

// The panel is cloned once, here; later enemies are shown in the same panel through Change.
plat::Task<> EnemyManager::BattleEnemyCreate() {
    auto canvas = BattleCanvas();
    co_await CreateAt(0);
    auto panel = co_await Clone(std::string(BattleEnemyUI::kTemplate), canvas);
    battleEnemyUI = panel->GetComponent<BattleEnemyUI>();
    if (battleEnemyUI) co_await battleEnemyUI->Change(_ActiveEnemy);
}

plat::Task<> EnemyManager::EnemyCreate(int no) {
    (void)no;
    plat::Ref<EnemyManager> self(this);
    // Follows CurrentNo, not the argument, so the caller must advance CurrentNo first.
    co_await CreateAt(CurrentNo);
    if (!self) co_return;
    if (battleEnemyUI) co_await battleEnemyUI->Change(_ActiveEnemy);
    // Held locally so that, after the delay, Wait goes to the enemy that entered, and is skipped
    // if it is gone.
    auto enemy = _ActiveEnemy;
    if (enemy && enemy->EnemyAnim) enemy->EnemyAnim->Play("Appear");
    co_await plat::Delay(1000);
    if (enemy && enemy->EnemyAnim) enemy->EnemyAnim->Play("Wait");
}

plat::Task<> EnemyManager::Spawn() {
    plat::Ref<EnemyManager> self(this);
    auto battle = BattleManager::Instance();
    auto enemy = _ActiveEnemy;
    // Leaving Play first stops the attack cycle before the death animation starts.
    if (battle) battle->StateChange(BattleState::EnemyDead);
    if (enemy && enemy->EnemyAnim) enemy->EnemyAnim->Play("Dead");
    if (auto disp = DispManager::Instance()) {
        auto units = UnitManager::Instance();
        const std::string unit =
            units && units->ActiveUnit && units->ActiveUnit->UnitData ? units->ActiveUnit->UnitData->Name : "";
        disp->strings.Add(unit + "は、" + (EnemyData ? EnemyData->Name : "") + "を倒した！");
    }

    const auto& fallen = UserManager::MissionEnemyData.at(static_cast<size_t>(CurrentNo));
    // Copied now, so the drops appear where the enemy fell even though loading each one takes
    // time.
    const plat::Vector3 at = _ActiveEnemyTransform ? _ActiveEnemyTransform->Position() : plat::Vector3{};
    for (const auto& drop : fallen->Drop) {
        if (!drop || drop->ItemID <= 0) continue;
        // Recorded before the item is loaded, so the reward does not depend on its fly-out.
        UserManager::MissionDropData.push_back(drop->DropSN);
        auto item = co_await Clone(std::string(DropItemBase::kTemplate), {});
        item->GetTransform()->SetPosition(at);
        if (auto fly = item->GetComponent<DropItemBase>()) fly->Play(drop->ItemID, drop->ItemCount);
    }
    // Coins go into the same list of drops but have no fly-out.
    if (fallen->Coin && fallen->Coin->MoneyCount > 0) UserManager::MissionDropData.push_back(fallen->Coin->DropSN);

    co_await plat::Delay(300);
    if (!self) co_return;
    if (enemy) plat::Destroy(enemy->GetGameObject());
    battle = BattleManager::Instance();
    if (battle) battle->CurrentEnemyCount.SetValue(battle->CurrentEnemyCount.Value() - 1);

    // With three enemies MaxNo is 2, so the falls of 0 and 1 go on to the next enemy and the fall
    // of 2 clears the stage.
    if (CurrentNo == MaxNo) {
        co_await plat::Delay(100);
        if (auto b = BattleManager::Instance()) b->StateChange(BattleState::StageClear);
        co_return;
    }
    ++CurrentNo;
    if (battleEnemyUI && battleEnemyUI->AttackSpeedSlider) battleEnemyUI->AttackSpeedSlider->SetValue(0.0f);
    co_await EnemyCreate(CurrentNo);
    // EnemyCreate includes the one-second entrance, so the new enemy's cycle starts after it.
    if (auto b = BattleManager::Instance()) b->StateChange(BattleState::Play);
}
