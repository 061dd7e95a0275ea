/*
 * Puts the prefabs, sprites and voice clips of the result screens into the content registry, where
 * they can be found by address. Prefabs are registered unconditionally, while arrow frames, the
 * open box and the voices are created only when Resources has none at that path. It has to run
 * before anything asks for these addresses.
 */
#include "results/ResultsContent.h"

#include <string>
#include <string_view>

#include "data/master/ConstData.h"
#include "foundation/SoundManager.h"
#include "platform/assets/Content.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioClip.h"
#include "platform/ui/Sprite.h"
#include "results/BattleGameOverPopup.h"
#include "results/BattleMenuPopUp.h"
#include "results/DropItem.h"
#include "results/ResultPopup1.h"

void ResultsContent::Register() {
    auto& content = plat::assets::Content::Instance();
    content.RegisterTemplate(std::string(ResultPopupBase::kTemplate), ResultPopup1::Prefab());
    content.RegisterTemplate(std::string(GameOverPopupBase::kTemplate), BattleGameOverPopup::Prefab());
    content.RegisterTemplate(std::string(BattleMenuPopupBase::kTemplate), BattleMenuPopUp::Prefab());
    content.RegisterTemplate(std::string(BattleMenuPopUp::kRetire), BattleMenuPopUp::RetirePrefab());
    content.RegisterTemplate(std::string(DropItemBase::kTemplate), DropItem::Prefab());
    // The arrow frames and the open box of the result screen.
    for (std::string_view path : {std::string_view("Scene/Basic/icon_up01"), std::string_view("Scene/Basic/icon_up02"),
                                  std::string_view("Scene/Basic/icon_up03"), ResultPopup1::kOpenBox}) {
        // An asset that already loads is kept, and the one made below only fills a gap.
        if (plat::assets::Resources::Load<plat::Sprite>(path)) continue;
        // The name is what follows the last slash: "Scene/Basic/icon_up01" gives "icon_up01".
        // Without a slash, npos + 1 wraps to 0 and the whole path is kept.
        std::string name(path.substr(path.rfind('/') + 1));
        content.RegisterResource(std::string(path), plat::Sprite::Create(name, 160, 160));
    }
    content.AddAtlasSprites(std::string(ConstData::CommonIconAtlas), {"rare_star01", "rare_star02", "rare_star03"});
    for (int voice : ResultsContent::kItemVoices) {
        // SoundManager works out the path, so the clip is registered under the same address it
        // uses for that voice.
        const std::string path = SoundManager::ClipPath(SoundManager::Table::SystemVoice, voice);
        if (plat::assets::Resources::Load<plat::AudioClip>(path)) continue;
        content.RegisterResource(path, plat::AudioClip::Make(path.substr(path.rfind('/') + 1), 1.0f));
    }
}
