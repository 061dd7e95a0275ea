/*
 * Builds the party for a battle, answers questions about its total Hp and level, and keeps the
 * shared skill gauge. Initialize checks the sortie, loads the templates, creates the three units,
 * picks the active one and then fills the gauge, in that order, because each step uses what the
 * earlier ones made. Start sets up the 100 ms interval that launches Tick while the battle runs.
 * OnDestroy gives back the templates that stay loaded for the whole battle.
 */
#include "battle/UnitManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/AbilityManager.h"
#include "battle/BattleManager.h"
#include "battle/BattleUnitUI.h"
#include "battle/PassiveValues.h"
#include "data/master/ClientPlayerExpData.h"
#include "data/master/ConstData.h"
#include "data/player/PlayerData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/AtlasManager.h"
#include "foundation/ListExtensions.h"
#include "platform/async/Delay.h"
#include "platform/async/WhenAll.h"
#include "platform/base/Error.h"
#include "platform/core/GameObject.h"
#include "platform/reactive/Reactive.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr int kPartySize = 3;
const plat::Vector3 kPinchEffectPosition{150.0f, 700.0f, 0.0f};

AssetLoader& Loader() {
    auto* loader = AssetLoader::Instance().Get();
    if (!loader) throw plat::InvalidOperationError("No asset loader");
    return *loader;
}

// The states in which the interval launches Tick. In the others, such as UnitChange or PlayerDead,
// no new tick starts, so the bench heal and the switch lock stand still.
bool IsRunning(BattleState state) {
    return state == BattleState::Play || state == BattleState::UnitAttack || state == BattleState::EnemyAttack;
}

void AddToGauge(plat::Slider& gauge, float amount) {
    gauge.SetValue(gauge.Value() + amount);
}

}  // namespace

int UnitManager::UnitTotalHpMax() const {
    int sum = 0;
    for (const auto& unit : Units) sum += unit ? unit->HpMax : 0;
    return sum;
}

int UnitManager::UnitCurrentTotalHp() const {
    int sum = 0;
    for (const auto& unit : Units) sum += unit ? unit->Hp : 0;
    return sum;
}

// Fallen units still count with their full HpMax. With 50, 0 and 100 Hp out of 100 each this gives
// 0.5, where UnitCurrentAliveHpPer, leaving out a dead second unit, gives 0.75.
float UnitManager::UnitCurrentHpPer() const {
    return static_cast<float>(UnitCurrentTotalHp()) / static_cast<float>(UnitTotalHpMax());
}

float UnitManager::UnitCurrentAliveHpPer() const {
    int hp = 0, hpMax = 0;
    for (const auto& unit : Units) {
        if (!unit || unit->IsDead) continue;
        hp += unit->Hp;
        hpMax += unit->HpMax;
    }
    if (hpMax == 0 && hp == 0) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(hp) / static_cast<float>(hpMax);
}

int UnitManager::UnitBattleLevelDiff() const {
    // Without a battle or quest the quest level counts as 0, so the result is then the highest
    // unit level itself. Units at 40, 32 and 28 against a quest of level 35 give 5.
    int highest = 0;
    for (const auto& unit : Units)
        if (unit) highest = std::max(highest, unit->Level);
    auto battle = BattleManager::Instance();
    const int questLevel = battle && battle->questData ? battle->questData->Level : 0;
    return highest - questLevel;
}

void UnitManager::Start() {
    PinchSeq = plat::Tweens::NewSequence();
    plat::Ref<UnitManager> self(this);
    plat::Interval(std::chrono::milliseconds(100))
        .Where([](const int64_t&) {
            auto battle = BattleManager::Instance();
            return battle && IsRunning(battle->CurrentState());
        })
        .Subscribe([self](const int64_t&) {
            if (self) self->Tick().Forget();
        })
        .AddTo(this);
}

void UnitManager::OnDestroy() {
    // A template is released only if it was loaded, so this also holds when Initialize stopped
    // partway.
    if (unitParam)
        if (auto* loader = AssetLoader::Instance().Get()) loader->Release(unitParam);
    unitParam.reset();
    if (unitLifePrefab)
        if (auto* loader = AssetLoader::Instance().Get()) loader->Release(unitLifePrefab);
    unitLifePrefab.reset();
    if (unitSkillGuage)
        if (auto* loader = AssetLoader::Instance().Get()) loader->Release(unitSkillGuage);
    unitSkillGuage.reset();
    Dispose();
}

// A short sortie or an empty entry fails before anything is built, like a missing one.
plat::Task<> UnitManager::Initialize() {
    const auto& sortie = UserManager::MissionUnitData;
    if (sortie.empty()) throw plat::InvalidOperationError("The sortie has no units");
    if (sortie.size() < kPartySize)
        throw plat::InvalidOperationError(fmt::format("The sortie has {} units, not {}", sortie.size(), kPartySize));
    for (size_t i = 0; i < kPartySize; ++i)
        if (!sortie[i]) throw plat::InvalidOperationError(fmt::format("The sortie's unit {} is empty", i + 1));
    Units.clear();
    // The director collects the passives right after starting this; loads of assets at hand may not
    // suspend, so the party waits a frame to read them only after that.
    co_await plat::NextFrame();

    auto& loader = Loader();
    unitPrefab = co_await loader.Load<plat::Template>(std::string(ConstData::BattleUnit));
    unitLifePrefab = co_await loader.Load<plat::Template>(std::string(ConstData::BattleUnitLife));
    unitSkillGuage = co_await loader.Load<plat::Template>(std::string(ConstData::BattleSkillGuage));

    // The gauge and the pinch effect hang two levels above the units' root; if either level is
    // missing, both are created without a parent.
    auto top = UnitRootTransform && UnitRootTransform->Parent() ? UnitRootTransform->Parent()->Parent()
                                                                : plat::Ref<plat::Transform>();
    PinchEff = co_await loader.LoadInstantiate<plat::ParticleSystem>("Unit_Dying", top);
    if (PinchEff) PinchEff->GetTransform()->SetLocalPosition(kPinchEffectPosition);

    co_await plat::WhenAll(UnitCreate(1), UnitCreate(2), UnitCreate(3));
    // Waits until all three units are initialised, since the panel is filled from the one that is
    // picked.
    co_await BattleUnitCreate(ListExtensions::GetRandom(Units));

    auto gauge = plat::Instantiate(*unitSkillGuage, top);
    // The gauge template's layout is fixed by the code: child 0 carries the slider, and the second
    // child of child 1 carries the recovery image. Rearranging the template means changing these
    // indices.
    SkillGuage = gauge->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<plat::Slider>();
    if (!SkillGuage) throw plat::InvalidOperationError("The skill gauge has no slider on its first child");
    SkillGuage->SetMinValue(0.0f);
    SkillGuage->SetMaxValue(100.0f);
    SkillGuage->SetValue(0.0f);
    SkillGuageIconSet().Forget();

    // Each share is truncated before it is added, not the sum: a passive of 12.7, a level share of
    // 5 and a unit's 3.9 make 12 + 5 + 3 = 20. The level share is added as it comes.
    AddToGauge(*SkillGuage, std::trunc(PassiveValues::SkillGuageUp()));
    AddToGauge(*SkillGuage, ClientPlayerExpData::Instance()->FindSkillGuage(UserManager::Player->Level));
    for (const auto& unit : Units)
        AddToGauge(*SkillGuage,
                   std::trunc(AbilityManager::GetUnitValue(*unit, AbilityCategory::BattleStartSkillGuageUp)));
    // Good for one use in the battle: UnitController::DamageSteps clears it when it saves a unit.
    IsGuts = PassiveValues::DieHard() > 0.0f;

    LifeRecoverGuage = gauge->GetTransform()->GetChild(1)->GetChild(1)->GetGameObject()->GetComponent<plat::Image>();
    const std::string atlas(ConstData::CommonIconAtlas);
    int frame = 1;
    for (const auto& image : {LifeFrameUnit1, LifeFrameUnit2, LifeFrameUnit3}) {
        auto sprite = co_await AtlasManager::Get(atlas, fmt::format("BattleUI_RecoveryFrame{}", frame++));
        if (image) image->SetSprite(sprite);
    }
    // All three units have been created by now, so their template is given back here and not in
    // OnDestroy.
    loader.Release(unitPrefab);
    unitPrefab.reset();
}

// Units is filled at once, so it stays in slot order whatever the set-ups' order of completion.
plat::Task<> UnitManager::UnitCreate(int no) {
    auto object = plat::Instantiate(*unitPrefab, UnitRootTransform);
    // Slots count from 1; a number other than 1 or 2 takes the third position.
    const auto position = no == 1   ? ConstData::BattleUnit1Pos
                          : no == 2 ? ConstData::BattleUnit2Pos
                                    : ConstData::BattleUnit3Pos;
    object->GetTransform()->SetLocalPosition({position.x, position.y, 0.0f});
    auto unit = object->GetComponent<UnitController>();
    if (!unit) throw plat::InvalidOperationError("The unit template has no UnitController");
    // Has to stay ahead of the co_await: UnitCreate(1), (2) and (3) run together, and an entry
    // added after the wait would land in order of completion.
    Units.push_back(unit);
    co_await unit->Initialize(no);
}

plat::Task<> UnitManager::BattleUnitCreate(plat::Ref<UnitController> unit) {
    auto canvas = plat::GameObject::Find(ConstData::BattleUI);
    unitParam = co_await Loader().Load<plat::Template>("UnitParameter");
    auto panel = plat::Instantiate(*unitParam, canvas ? canvas->GetTransform() : plat::Ref<plat::Transform>());
    battleUnitUI = panel->GetComponent<BattleUnitUI>();
    if (!battleUnitUI) throw plat::InvalidOperationError("The unit panel has no BattleUnitUI");
    co_await battleUnitUI->Change(unit);
    // Set only after the panel shows the unit; until then IsActive is false for the whole party.
    ActiveUnit = unit;
}

void UnitManager::ChangeNonActive(bool isFlag) {
    for (auto& unit : Units)
        if (unit) unit->NonActiveChange(isFlag);
}

void UnitManager::SkillStopEffect() {
    for (auto& unit : Units) {
        if (!unit) continue;
        for (const auto& effect : {unit->UnitChangeEffect, unit->SkillReadyEffect})
            if (effect) effect->Stop(true, plat::ParticleSystemStopBehavior::StopEmittingAndClear);
    }
}

void UnitManager::SkillFinishEffect() {}

void UnitManager::SkillTargetSelect() {}

plat::Task<> UnitManager::SkillGuageIconSet() {
    if (!SkillGuage) co_return;
    // Child 5 of the gauge holds the markers, and its children 1 to 3 belong to the slots, so
    // child 0 is passed over.
    auto markers = SkillGuage->GetTransform()->GetChild(5);
    for (int slot = 1; slot <= kPartySize && slot <= static_cast<int>(Units.size()); ++slot) {
        // Held by value, so the unit stays at hand across the sprite load even if Units changes.
        const auto unit = Units[slot - 1];
        auto marker = markers->GetChild(slot);
        auto sprite = co_await AtlasManager::Get(std::string(ConstData::UnitIconAtlas), unit->UnitData->Thumbnail);
        if (auto image = marker->GetGameObject()->GetComponent<plat::Image>()) image->SetSprite(sprite);
        const int cost = unit->UnitSkillData ? unit->UnitSkillData->Cost : 0;
        // Integer division puts the marker on steps of ten points, 60 units apart: cost 0 lies at
        // -300, cost 50 at 0 and cost 100 at 300, while cost 55 shares the place of 50.
        marker->SetLocalPosition({static_cast<float>(cost / 10 * 60 - 300), 0.0f, 0.0f});
    }
}

void UnitManager::SkillGuageAdd() {
    // An eighth of a point for each call at a rate of 1, so eight calls add one point.
    if (SkillGuage) AddToGauge(*SkillGuage, PassiveValues::SkillGuageRateUp() * 0.125f);
}
