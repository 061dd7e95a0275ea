#include "battle/UnitManager.h"

#include <fmt/format.h>

#include "battle/BattleManager.h"
#include "battle/DispManager.h"
#include "battle/MissionManager.h"
#include "data/player/UserManager.h"
#include "foundation/ListExtensions.h"
#include "platform/async/WhenAll.h"
#include "platform/base/Error.h"
#include "platform/core/GameObject.h"

plat::Task<> UnitManager::Initialize() {
    if (UserManager::MissionUnitData.empty()) throw plat::InvalidOperationError("The sortie has no units");
    Units.clear();
    co_await plat::WhenAll(UnitCreate(1), UnitCreate(2), UnitCreate(3));
    ActiveUnit = ListExtensions::GetRandom(Units);
}

// Units is filled at once, so it stays in slot order whatever the set-ups' order of completion.
plat::Task<> UnitManager::UnitCreate(int no) {
    auto object = plat::GameObject::Create("HenseiUnit(Clone)", UnitRootTransform);
    auto unit = object->AddComponent<UnitController>();
    unit->StateImage = plat::GameObject::Create("StateImage", object->GetTransform())->AddComponent<plat::Image>();
    auto dimming = plat::GameObject::Create("NonActiveImage", object->GetTransform());
    unit->NonActiveImage = dimming->AddComponent<plat::Image>();
    dimming->SetActive(false);
    Units.push_back(unit);
    co_await unit->Initialize(no);
}

plat::Task<> UnitManager::ActiveChange(plat::Ref<UnitController> unit) {
    auto battle = BattleManager::Instance();
    const BattleState state = battle->CurrentState();
    if (state == BattleState::StageClear || state == BattleState::GameOver || !unit || unit == ActiveUnit) co_return;
    battle->StateChange(BattleState::UnitChange);
    auto outgoing = ActiveUnit;
    auto disp = DispManager::Instance();
    if (disp && outgoing) disp->strings.Add("戻れ！ " + outgoing->UnitData->Name + "！");
    if (disp) disp->Clear();
    co_await unit->ChangeAppear();
    ActiveUnit = unit;
    ActiveUnit->time = 0.0f;
    ActiveUnit->isFirst = true;
    ActiveUnit->IsVoiceAttack = false;
    ActiveUnit->IsAttacked = false;
    if (auto mission = MissionManager::Instance()) mission->UnitChangeCount();
    battle->StateChange(BattleState::Play);
}

void UnitManager::ChangeNonActive(bool isFlag) {
    for (auto& unit : Units)
        if (unit) unit->NonActiveChange(isFlag);
}

void UnitManager::SkillStopEffect() {}

void UnitManager::SkillFinishEffect() {}

void UnitManager::SkillTargetSelect() {}
