#include "battle/enemy/TrainerParameter.h"

#include <fmt/format.h>

#include <string>

#include "battle/enemy/TrainerController.h"
#include "foundation/AssetLoader.h"
#include "foundation/AtlasManager.h"

// The panel lives as long as the manager that holds ui, which awaits this; the sprites are cached after the
// first load.
plat::Task<> ChangeTrainerPanel(BattleTrainerUI& ui, plat::Ref<TrainerController> trainer) {
    if (!trainer) co_return;
    const int element = trainer->Element();
    if (ui.NameText) ui.NameText->SetText(trainer->TrainerData->Name);
    if (ui.HPSlider) {
        ui.HPSlider->SetMinValue(0.0f);
        ui.HPSlider->SetMaxValue(static_cast<float>(trainer->HpMax));
        ui.HPSlider->SetValue(static_cast<float>(trainer->Hp));
    }
    if (ui.MaxHPText) ui.MaxHPText->SetText(std::to_string(trainer->HpMax));
    if (ui.CurrentHPText) ui.CurrentHPText->SetText(std::to_string(trainer->Hp));
    if (ui.LevelText) ui.LevelText->SetText(std::to_string(trainer->Level));
    // Locals, not temporaries, in the awaits: GCC 12 may destroy a co_await's temporaries twice.
    const std::string attackName = fmt::format("Attribute_{}_2", element);
    const std::string defenceName = fmt::format("Attribute_{}_Crack", element);
    auto attack = co_await AtlasManager::Get("CommonIconAtlas", attackName);
    if (ui.AttackAttributeSprite) ui.AttackAttributeSprite->SetSprite(attack);
    auto defence = co_await AtlasManager::Get("CommonIconAtlas", defenceName);
    if (ui.DefenceAttributeSprite) ui.DefenceAttributeSprite->SetSprite(defence);
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    plat::Ref<plat::Transform> under;
    if (ui.AttackAttributeSprite) under = ui.AttackAttributeSprite->GetTransform();
    auto wave = co_await loader->LoadInstantiate<plat::ParticleSystem>("Battle_IconClashWave", under);
    ui.Eff = wave;
    if (wave) wave->GetTransform()->SetLocalPosition({50.0f, 0.0f, 0.0f});
}
