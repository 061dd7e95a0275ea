/*
 * Loads a unit's model, places an instance at the active unit's position and holds its animation
 * at speed 0. The loaded template is kept in model_ so that OnDestroy can hand it back to the
 * loader.
 */
#include "battle/BattleUnit.h"

#include "battle/UnitController.h"
#include "data/master/ConstData.h"
#include "foundation/AssetLoader.h"
#include "platform/base/Error.h"
#include "platform/core/GameObject.h"

plat::Task<> BattleUnit::Initialize(plat::Ref<UnitController> unit) {
    if (!unit) throw plat::ArgumentError("BattleUnit.Initialize needs a unit");
    auto* loader = AssetLoader::Instance().Get();
    if (!loader) throw plat::InvalidOperationError("No asset loader");
    model_ = co_await loader->Load<plat::Template>(unit->UnitData->Prefab);
    auto instance = plat::Instantiate(*model_);
    _transform = instance->GetTransform();
    _transform->SetPosition(ConstData::BattleActiveUnitPos);
    Unit = instance->GetComponentInChildren<plat::Animator>();
    if (Unit) Unit->SetSpeed(0.0f);
}

void BattleUnit::OnDestroy() {
    // The loader may already be gone at teardown, and model_ is empty if Initialize never finished
    // loading.
    if (auto* loader = AssetLoader::Instance().Get(); loader && model_) loader->Release(model_);
    model_.reset();
}
