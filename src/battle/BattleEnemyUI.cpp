/*
 * Fills the status panel from one enemy: the texts and the HP bar at once, the element's sprite
 * after an awaited atlas lookup.
 */
#include "battle/BattleEnemyUI.h"

#include <fmt/format.h>

#include <string>

#include "battle/EnemyController.h"
#include "foundation/AtlasManager.h"

plat::Task<> BattleEnemyUI::Change(plat::Ref<EnemyController> enemy) {
    if (!enemy) co_return;
    const std::string hp = std::to_string(enemy->Hp);
    if (NameText && enemy->EnemyData) NameText->SetText(enemy->EnemyData->Name);
    if (HPSlider) {
        HPSlider->SetMinValue(0.0f);
        // Hp is used as both maximum and value, so the bar starts full: 350 gives a range of 0 to
        // 350 standing at 350.
        HPSlider->SetMaxValue(static_cast<float>(enemy->Hp));
        HPSlider->SetValue(static_cast<float>(enemy->Hp));
    }
    if (MaxHPText) MaxHPText->SetText(hp);
    if (CurrentHPText) CurrentHPText->SetText(hp);
    if (LevelText) LevelText->SetText("1");
    if (!enemy->EnemyData) co_return;
    auto sprite = co_await AtlasManager::Get("AttributeAtlas", fmt::format("Element_{}", enemy->EnemyData->Element));
    if (AttributeSprite) AttributeSprite->SetSprite(sprite);
}
