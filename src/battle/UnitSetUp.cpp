/*
 * Builds one party unit for battle from its slot in the sortie list, and takes its model down
 * again at the end. Initialize runs the helpers in a fixed order over shared fields. Abilities
 * grows in two stages, weapon rows first and the unit's own rows later, so a step's place decides
 * which rows it can see. Hp passes through level, break-through, ability and rank bonuses before
 * SetUpIcon displays it, and SetUpModel must come before the auras that hang on its transform.
 * Required turns a missing row that a step cannot do without into an exception.
 */
#include <fmt/format.h>

#include <string>

#include "battle/AbilityManager.h"
#include "battle/BuffManager.h"
#include "battle/PassiveValues.h"
#include "battle/UnitController.h"
#include "battle/UnitManager.h"
#include "battle/UnitSound.h"
#include "data/master/ClientAbilityData.h"
#include "data/master/ClientPlayerExpData.h"
#include "data/master/ClientUnitAbilityData.h"
#include "data/master/ClientWeaponData.h"
#include "data/master/ClientWeaponSetBuffData.h"
#include "data/master/ConstData.h"
#include "data/player/PlayerData.h"
#include "data/player/UserManager.h"
#include "data/player/WeaponData.h"
#include "foundation/AssetLoader.h"
#include "foundation/AtlasManager.h"
#include "platform/base/Error.h"
#include "platform/base/Mathf.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

namespace {

constexpr std::string_view kSkillButtonParent = "BreltBattleCanvas/BattleFooterFrame/BattleHensei/HenseiGroup";
constexpr float kSkillButtonY = -45.0f;
const plat::Vector3 kAuraPosition{2.0f, -2.6f, 0.0f};

// Throws when there is no loader, so the loading steps need no null checks. OnDestroy asks for the
// instance itself instead, because teardown must get by without one.
AssetLoader& Loader() {
    auto* loader = AssetLoader::Instance().Get();
    if (!loader) throw plat::InvalidOperationError("No asset loader");
    return *loader;
}

// A row the unit cannot be built without; a missing one fails the set-up with its name.
template <class Ref>
Ref Required(Ref row, std::string_view what, int id) {
    if (!row) throw plat::InvalidOperationError(fmt::format("No {} row for id {}", what, id));
    return row;
}

// The reference points into the master row and owns nothing. AddWeaponAbilities copies a row
// before scaling its Value, so the master data keeps its own numbers.
const ClientAbilityData::Data& AbilityRow(int abilityID) {
    return *Required(ClientAbilityData::Instance()->Find(abilityID), "ClientAbilityData", abilityID);
}

// Arg2 0 suits every unit; a positive Arg2 only units of that PersonType; a negative one none.
bool Suits(const ClientAbilityData::Data& ability, int personType) {
    return ability.Arg2 == 0 || (ability.Arg2 >= 1 && ability.Arg2 == personType);
}

// Both parameters are taken by value so that they live in the coroutine's frame while the load is
// suspended.
plat::Task<plat::Ref<plat::ParticleSystem>> Effect(std::string name, plat::Ref<plat::Transform> parent) {
    co_return co_await Loader().LoadInstantiate<plat::ParticleSystem>(std::move(name), std::move(parent));
}

}  // namespace

// Slots count from 1: slot 1 reads list[0], and 0 or a number past the end is refused. The steps
// write straight into the unit's fields, so an exception part way leaves those already written.
plat::Task<> UnitController::Initialize(int no) {
    IsChangeWait = true;
    const auto& list = UserManager::MissionUnitData;
    if (no < 1 || no > static_cast<int>(list.size()))
        throw plat::ArgumentError(fmt::format("The sortie has no unit in slot {}", no));
    battleUnitData = list[no - 1];
    if (!battleUnitData) throw plat::ArgumentError(fmt::format("The sortie's unit in slot {} is empty", no));
    UnitData =
        Required(ClientUnitData::Instance()->Find(battleUnitData->UnitID), "ClientUnitData", battleUnitData->UnitID);
    BaseUnitData = Required(ClientUnitBaseStatusData::Instance()->Find(UnitData->BaseStatusID),
                            "ClientUnitBaseStatusData", UnitData->BaseStatusID);

    // Needs battleUnitData and UnitData, which is why both lookups come first.
    AddWeaponAbilities();
    // Only the weapon abilities are in the list yet: the unit's own guts is never rolled.
    for (const auto& ability : Abilities) {
        // Just the first guts row gets a roll, whatever its result. Set partners' rows are pushed
        // ahead of the weapon's own, so a partner's guts is the one rolled when both exist. A
        // Value of 25 succeeds on a draw of 0.25 or less.
        if (ability.Category != static_cast<int32_t>(AbilityCategory::AbilityGuts)) continue;
        if (plat::Random::Value() <= ability.Value / 100.0f) AbilityIsGuts = true;
        break;
    }

    ApplyStats();
    // ApplyStats has just reset Speed from the base row, so this must follow it. The bonus
    // divides: with 25 percent, a Speed of 5 becomes 4. The unit's own abilities are not in the
    // list yet.
    Speed = Speed / (AbilityManager::GetUnitValue(*this, AbilityCategory::AttackSpeedUp) / 100.0f + 1.0f);
    if (Sound) co_await Sound->Init(plat::Ref<UnitController>(this), no);

    // Appended after the guts roll and the Speed bonus, but before the skill cost and the HP bonus
    // are worked out.
    for (const auto* row : ClientUnitAbilityData::Instance()->Find(UnitData->UnitID))
        Abilities.push_back(AbilityRow(row->AbilityID));

    co_await SetUpSkill(no);

    const float hpUp = AbilityManager::GetUnitValue(*this, AbilityCategory::MaxHpUp);
    const float rankHp = ClientPlayerExpData::Instance()->Find(UserManager::Player->Level).HpRate;
    // The ability bonus is a percentage while the rank rate is a fraction, and the two are added,
    // not multiplied. The passive bonus is a second step with its own rounding down. With 25, 0.25
    // and a passive 0.5, an Hp of 1001 gives 1501.5, cut to 1501, then 2251.5, cut to 2251.
    Hp = plat::Mathf::FloorToInt((hpUp / 100.0f + rankHp + 1.0f) * static_cast<float>(Hp));
    Hp = plat::Mathf::FloorToInt((PassiveValues::HpMaxUp() + 1.0f) * static_cast<float>(Hp));
    // The unit starts at full health, and HpMax has to wait for the last bonus.
    HpMax = DefaultHp = Hp;
    Level = battleUnitData->Level;

    co_await SetUpIcon();
    co_await SetUpModel();

    // Only the first regeneration row becomes a buff, so several of them do not stack here. Weapon
    // rows stand ahead of the unit's own.
    for (const auto& ability : Abilities) {
        if (ability.Category != static_cast<int32_t>(AbilityCategory::Regeneration3Sec)) continue;
        BuffManager::Add(*this, ability.AbilityID);
        break;
    }
    for (auto* aura : {&GoldAura, &RedAura}) {
        *aura = co_await Effect(aura == &GoldAura ? "UnitCritical_Gold" : "UnitCritical_Red", _ActiveUnitTransform);
        // An aura that did not load is left empty and the other is still set up.
        if (!*aura) continue;
        auto t = (*aura)->GetTransform();
        t->SetLocalPosition(kAuraPosition);
        t->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    }
}

// The equipped weapon's ability (raised by same-world set partners), its extra ability, and the
// other-world partners' abilities. A weapon the player no longer holds costs the abilities, not the unit.
void UnitController::AddWeaponAbilities() {
    // A serial number of 0 or less means no weapon is equipped, which is not worth a warning.
    const int64_t weaponSN = battleUnitData->WeaponSN;
    if (weaponSN <= 0) return;
    std::shared_ptr<WeaponData> weapon;
    for (const auto& held : UserManager::Weapons)
        if (held && held->WeaponSN == weaponSN) {
            weapon = held;
            break;
        }
    if (!weapon) {
        plat::log::Warning(fmt::format("Unit {} carries weapon {}, which the player does not hold; no weapon abilities",
                                       UnitData->UnitID, weaponSN));
        return;
    }
    const auto& weaponRow =
        *Required(ClientWeaponData::Instance()->Find(weapon->WeaponID), "ClientWeaponData", weapon->WeaponID);

    // Same-world partners add their Values as percentages to one factor: partners of 10 and 15
    // make 1.25, so a main ability of 20 becomes 25. Partners of another world join the list at
    // their own Value, unscaled. With no links or no partners the factor is 1.
    float sum = 0.0f;
    if (const auto links = ClientWeaponSetBuffData::Instance()->Find(weaponRow.WeaponID)) {
        for (const auto& link : *links) {
            const auto partner = UserManager::GetWeaponByID_Info(link->LinkWeaponID);
            if (!partner) continue;
            const auto& partnerAbility = AbilityRow(partner->AbilityID);
            if (weaponRow.World == partner->UpgradeWorld)
                sum += partnerAbility.Value;
            else
                Abilities.push_back(partnerAbility);
        }
    }
    const float factor = sum / 100.0f + 1.0f;
    // A copy, because the next line changes its Value.
    auto main = AbilityRow(weaponRow.AbilityID);
    main.Value *= factor;
    if (Suits(main, UnitData->PersonType)) Abilities.push_back(main);
    // A positive Arg1 is the id of a second ability. It gets the same factor and its own check
    // against PersonType, so it can join even when the main ability does not suit the unit.
    if (main.Arg1 > 0) {
        auto extra = AbilityRow(main.Arg1);
        extra.Value *= factor;
        if (Suits(extra, UnitData->PersonType)) Abilities.push_back(extra);
    }
}

// Base stats, then level growth and the break-through of the unit's awakening.
void UnitController::ApplyStats() {
    using plat::Mathf::FloorToInt;
    // Starting again from the base row keeps growth from compounding if the stats are applied
    // twice.
    Attack = BaseUnitData->Attack;
    Hp = BaseUnitData->Hp;
    Speed = BaseUnitData->Speed;
    Recovery = BaseUnitData->Recover;
    LevelUnitData = ClientUnitLevelStatusData::Instance()->Find(UnitData->LevelStatusID);
    BTUnitData = ClientUnitBreakThroughStatusData::Instance()->Find(UnitData->BTStatusID);
    BTUnitData_1 = ClientUnitBreakThroughStatusData_1::Instance()->Find(UnitData->Rarerity, battleUnitData->Awakening,
                                                                        UnitData->BTStatusID);

    // Growth compounds once per level above the first: level 3 with an AttackRate of 0.5 turns 100
    // into 1.5 squared times 100, which is 225. At level 1 the base stats stand, and no level row
    // is required.
    const int level = battleUnitData->Level;
    if (level >= 2) {
        const auto& rates = *Required(LevelUnitData, "ClientUnitLevelStatusData", UnitData->LevelStatusID);
        const float steps = static_cast<float>(level - 1);
        Attack = FloorToInt(plat::Mathf::Pow(1.0f + rates.AttackRate, steps) * static_cast<float>(Attack));
        Hp = FloorToInt(plat::Mathf::Pow(1.0f + rates.HpRate, steps) * static_cast<float>(Hp));
    }
    // Without awakening the break-through rows may be missing, since they are checked only below
    // this point.
    if (battleUnitData->Awakening < 1) return;
    const auto& kind = *Required(BTUnitData, "ClientUnitBreakThroughStatusData", UnitData->BTStatusID);
    const auto& bt = *Required(BTUnitData_1, "ClientUnitBreakThroughStatusData_1", battleUnitData->Awakening);
    const float attack = static_cast<float>(Attack), hp = static_cast<float>(Hp);
    // Type picks the stat that SpecializationRate favours: 1 attack, 2 Speed, 3 Hp, 4 Recovery.
    // For attack and Hp it is added to the ordinary rate before multiplying: type 1 with 0.25 and
    // 0.25 turns 225 into 337.5, cut to 337. Other types leave the levelled stats alone.
    switch (kind.Type) {
        case 1:
            Attack = FloorToInt((bt.AttackRate + bt.SpecializationRate + 1.0f) * attack);
            Hp = FloorToInt((bt.HpRate + 1.0f) * hp);
            break;
        case 2:
            Attack = FloorToInt((bt.AttackRate + 1.0f) * attack);
            Hp = FloorToInt((bt.HpRate + 1.0f) * hp);
            // Divides as the ability bonus does, so a higher rate gives a smaller Speed: 3 with a
            // rate of 0.5 becomes 2.
            Speed = Speed / (bt.SpecializationRate + 1.0f);
            break;
        case 3:
            Attack = FloorToInt((bt.AttackRate + 1.0f) * attack);
            Hp = FloorToInt((bt.HpRate + bt.SpecializationRate + 1.0f) * hp);
            break;
        case 4:
            Attack = FloorToInt((bt.AttackRate + 1.0f) * attack);
            Hp = FloorToInt((bt.HpRate + 1.0f) * hp);
            Recovery = Recovery * (bt.SpecializationRate + 1.0f);
            break;
        default:
            break;
    }
}

// The skill row's copy with its cost cut, the skill component, the life frame and the skill button.
plat::Task<> UnitController::SetUpSkill(int no) {
    const auto& skill =
        *Required(ClientUnitSkillData::Instance()->Find(UnitData->SkillID), "ClientUnitSkillData", UnitData->SkillID);
    // The unit gets its own copy because its cost is cut below, and the master row must keep the
    // full cost.
    UnitSkillData = std::make_shared<ClientUnitSkillData::Data>(skill);
    UnitSkill = UnitSkillMaker::Make(*GetGameObject());
    // Slot 2 stays in the middle at 0, with slots 1 and 3 placed 225 to either side.
    float x = 0.0f;
    if (auto units = UnitManager::Instance()) {
        if (no == 1) LifeFrameImage = units->LifeFrameUnit1;
        if (no == 2) LifeFrameImage = units->LifeFrameUnit2;
        if (no == 3) LifeFrameImage = units->LifeFrameUnit3;
    }
    if (no == 1) x = -225.0f;
    if (no == 3) x = 225.0f;
    const float cost = static_cast<float>(UnitSkillData->Cost);
    // The cut is a percentage, rounded down: a cost of 50 with a cut of 25 gives 37.5, stored as
    // 37.
    UnitSkillData->Cost = plat::Mathf::FloorToInt(
        cost - cost * AbilityManager::GetUnitValue(*this, AbilityCategory::SkillGuageCostCut) / 100.0f);

    auto button = co_await Loader().Load<plat::Template>("HenseiUnitSkillInfo");
    auto parent = plat::GameObject::Find(kSkillButtonParent);
    _skill_button = plat::Instantiate(*button, parent ? parent->GetTransform() : plat::Ref<plat::Transform>());
    _skill_button->GetTransform()->SetLocalPosition({x + 0.0f, kSkillButtonY, 0.0f});
    if (auto tap = _skill_button->GetComponent<plat::TapGesture>())
        tap->Tapped().Add(plat::Ref<UnitController>(this), &UnitController::TappedHandle);
    auto buttonRoot = _skill_button->GetTransform();
    // The icon image sits on the button's first child, so the child count is checked before asking
    // for it.
    if (buttonRoot->ChildCount() > 0)
        SkillImage = buttonRoot->GetChild(0)->GetGameObject()->GetComponent<plat::Image>();
    co_await AtlasManager::SetSprite(SkillImage, ConstData::SkillIconAtlas, UnitSkillData->IconName + "_Off");
    // UnitSkill is empty when no maker is registered, and the unit then goes on without a skill
    // component.
    if (UnitSkill) co_await UnitSkill->Init(plat::Ref<UnitController>(this), UnitData->SkillID);
    Loader().Release(button);
}

// Reads Hp for both the slider and the text, so it has to run after the last HP bonus. The skill
// gauge starts empty on a scale of 0 to 100.
plat::Task<> UnitController::SetUpIcon() {
    const int rarity = UnitData->Rarerity;
    const std::string common(ConstData::CommonIconAtlas);
    co_await AtlasManager::SetSprite(FrameImage, common, ConstData::UnitRarerityFrame(rarity));
    co_await AtlasManager::SetSprite(UnitImage, ConstData::UnitIconAtlas, UnitData->Thumbnail);
    co_await AtlasManager::SetSprite(AttributeFrameImage, common, ConstData::AttributeRarerityFrame(rarity));
    co_await AtlasManager::SetSprite(AttributeImage, ConstData::AttributeAtlas,
                                     ConstData::AttributeRarerityIcon(UnitData->Element));
    if (HpSlider) {
        HpSlider->SetMinValue(0.0f);
        HpSlider->SetMaxValue(static_cast<float>(Hp));
        HpSlider->SetValue(static_cast<float>(Hp));
    }
    if (CurrentHPText) CurrentHPText->SetText(std::to_string(Hp));
    if (SkillSlider) {
        SkillSlider->SetMinValue(0.0f);
        SkillSlider->SetMaxValue(100.0f);
        SkillSlider->SetValue(0.0f);
    }
    // These four effects hang on the controller's own transform, unlike the auras, which follow
    // the model.
    auto icon = GetTransform();
    HealEffect = co_await Effect("Heal", icon);
    UnitChangeEffect = co_await Effect("UnitChange_Ready", icon);
    SkillReadyEffect = co_await Effect("SkillCharge_Ready", icon);
    RecoveryEffect = co_await Effect("RecoveryFrame", icon);
    co_await AtlasManager::SetSprite(WaitingImage, ConstData::BattleUnitUIAtlas, "Battle_UnitIcon_Wait");
}

// The model at the active-unit position with its wait-attack timing, and the shield under it.
plat::Task<> UnitController::SetUpModel() {
    // The template is kept in abmGo until OnDestroy hands it back, whereas the shield's is
    // released as soon as its instance exists.
    abmGo = co_await Loader().Load<plat::Template>(UnitData->Prefab);
    auto model = plat::Instantiate(*abmGo);
    _ActiveUnitTransform = model->GetTransform();
    _ActiveUnitTransform->SetPosition(ConstData::BattleActiveUnitPos);
    if (_ActiveUnitTransform->ChildCount() > 0)
        UnitAnim = _ActiveUnitTransform->GetChild(0)->GetGameObject()->GetComponent<plat::Animator>();
    // A missing animator, controller or state all end as a null state, so one check below reports
    // them together with a missing clip.
    const auto* state =
        UnitAnim && UnitAnim->GetController() ? UnitAnim->GetController()->FindState("WaitAttack") : nullptr;
    if (!state || !state->Clip)
        throw plat::InvalidOperationError(fmt::format("The model {} has no \"WaitAttack\" state", UnitData->Prefab));
    // Only the clip's first event counts; a clip without events leaves eventTiming as it was.
    if (!state->Clip->Events().empty()) eventTiming = state->Clip->Events().front().Time;
    BaseAnimationTime = state->Clip->Length();

    auto shield = co_await Loader().Load<plat::Template>("Shield");
    barrierGo = plat::Instantiate(*shield, _ActiveUnitTransform);
    barrier = barrierGo->GetComponent<plat::ParticleSystem>();
    Loader().Release(shield);
}

// The model was instantiated without a parent, so it is destroyed here explicitly. Each part is
// tested first, because set-up may have stopped before creating it.
void UnitController::OnDestroy() {
    UnsubscribeTaps();
    auto* loader = AssetLoader::Instance().Get();
    if (abmGo && loader) loader->Release(abmGo);
    abmGo.reset();
    if (_ActiveUnitTransform) plat::Destroy(_ActiveUnitTransform->GetGameObject());
}
