/*
 * Fills the status panel from one unit. Texts and slider values are written first, and the
 * coroutine then waits for two atlas sprites and a particle effect in turn. Unset widget
 * references are skipped, whereas a null unit or an absent asset loader ends the change with an
 * exception. The loader is looked up after the sprites are set, so by then the panel already shows
 * the new unit.
 */
#include "battle/BattleUnitUI.h"

#include <fmt/format.h>

#include <string>

#include "battle/UnitController.h"
#include "data/master/ConstData.h"
#include "foundation/AssetLoader.h"
#include "foundation/AtlasManager.h"
#include "platform/base/Error.h"

plat::Task<> BattleUnitUI::Change(plat::Ref<UnitController> unit) {
    if (!unit) throw plat::ArgumentError("BattleUnitUI.Change needs a unit");
    if (NameText) NameText->SetText(unit->UnitData->Name);
    if (HPSlider) {
        HPSlider->SetMinValue(0.0f);
        HPSlider->SetMaxValue(static_cast<float>(unit->HpMax));
        HPSlider->SetValue(static_cast<float>(unit->Hp));
    }
    if (MaxHPText) MaxHPText->SetText(std::to_string(unit->HpMax));
    if (CurrentHPText) CurrentHPText->SetText(std::to_string(unit->Hp));
    if (SkillSlider) {
        SkillSlider->SetMinValue(0.0f);
        SkillSlider->SetMaxValue(100.0f);
    }
    if (LevelText) LevelText->SetText(std::to_string(unit->Level));

    // Read before the first wait, so both sprite names use the same element: 3 gives
    // "Attribute_3_2" and then "Attribute_3_Crack".
    const int element = unit->UnitData->Element;
    const std::string atlas(ConstData::CommonIconAtlas);
    auto attack = co_await AtlasManager::Get(atlas, fmt::format("Attribute_{}_2", element));
    if (AttackAttributeSprite) AttackAttributeSprite->SetSprite(attack);
    auto defence = co_await AtlasManager::Get(atlas, fmt::format("Attribute_{}_Crack", element));
    if (DefenceAttributeSprite) DefenceAttributeSprite->SetSprite(defence);

    auto* loader = AssetLoader::Instance().Get();
    if (!loader) throw plat::InvalidOperationError("No asset loader");
    // The earlier instance stays where it is.
    const plat::Ref<plat::Transform> under =
        AttackAttributeSprite ? AttackAttributeSprite->GetTransform() : GetTransform();
    Eff = co_await loader->LoadInstantiate<plat::ParticleSystem>("Battle_IconClashWave", under);
}

void BattleUnitUI::ResetObj() {
    // All three groups are off before the first one comes back on.
    for (const auto& group : {GuageObj, AttackObj, BuffObj})
        if (group) group->SetActive(false);
    for (const auto& group : {GuageObj, AttackObj, BuffObj})
        if (group) group->SetActive(true);
}
