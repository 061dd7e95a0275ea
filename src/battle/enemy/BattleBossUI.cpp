/*
 * Loads the boss panel's element sprites and fills the panel for a given boss. Init fetches its
 * sprites one after another into fields, while Change asks the atlas itself and does not depend on
 * them. Change writes the texts and HP slider before its first await, so they appear without
 * waiting for the icons.
 */
#include "battle/enemy/BattleBossUI.h"

#include <string>

#include "battle/enemy/BossController.h"
#include "foundation/AssetLoader.h"
#include "foundation/AtlasManager.h"

namespace {

plat::Task<> Load(std::shared_ptr<plat::Sprite>& into, const char* name) {
    into = co_await AtlasManager::Get("CommonIconAtlas", name);
}

}  // namespace

plat::Task<> BattleBossUI::Init() {
    co_await Load(GooSprite, "Attribute_1");
    co_await Load(ChokiSprite, "Attribute_2");
    co_await Load(ParSprite, "Attribute_3");
    co_await Load(SuperSprite, "Attribute_4");
    co_await Load(Goo1Sprite, "Attribute_1_2");
    co_await Load(Choki1Sprite, "Attribute_2_2");
    co_await Load(Par1Sprite, "Attribute_3_2");
    co_await Load(Super1Sprite, "Attribute_4_1");
}

plat::Task<> BattleBossUI::Change(plat::Ref<BossController> boss) {
    if (!boss) co_return;
    // The panel may be destroyed while an icon loads; the checks on self after those loads stop
    // the method before it touches the image fields.
    plat::Ref<BattleBossUI> self(this);
    if (NameText) NameText->SetText(boss->BossData->Name);
    if (HPSlider) {
        HPSlider->SetMinValue(0.0f);
        HPSlider->SetMaxValue(static_cast<float>(boss->HpMax));
        HPSlider->SetValue(static_cast<float>(boss->Hp));
    }
    if (MaxHPText) MaxHPText->SetText(std::to_string(boss->HpMax));
    if (CurrentHPText) CurrentHPText->SetText(std::to_string(boss->Hp));
    if (LevelText) LevelText->SetText(std::to_string(boss->Level));
    // The last read of the boss, taken before any await. Element 3 gives Attribute_3_2 for attack
    // and Attribute_3 for defence.
    const std::string element = std::to_string(boss->BossData->Element);
    auto attack = co_await AtlasManager::Get("CommonIconAtlas", "Attribute_" + element + "_2");
    if (!self) co_return;
    if (AttackAttributeSprite) AttackAttributeSprite->SetSprite(attack);
    auto defence = co_await AtlasManager::Get("CommonIconAtlas", "Attribute_" + element);
    if (!self) co_return;
    if (DefenceAttributeSprite) DefenceAttributeSprite->SetSprite(defence);
    auto loader = AssetLoader::Instance();
    // The effect is parented to the attack icon, so without that icon there is nothing to load.
    if (!loader || !AttackAttributeSprite) co_return;
    Eff = co_await loader->LoadInstantiate<plat::ParticleSystem>("Battle_IconClashWave",
                                                                 AttackAttributeSprite->GetTransform());
    if (self && Eff) Eff->GetTransform()->SetLocalPosition({50.0f, 0.0f, 0.0f});
}
