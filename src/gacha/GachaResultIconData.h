#pragma once

#include <string_view>

#include "data/master/ClientUnitData.h"
#include "data/master/MasterTable.h"
#include "foundation/AnimationSpriteChanger.h"
#include "platform/anim/Animation.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

// One result of a draw: its hidden face, then the unit's face (and the item's on top for an item result)
// once revealed; after the presentation a tap opens the unit's details.
class GachaResultIconData : public plat::Component {
  public:
    static constexpr std::string_view kDefaultState = "Default";
    static constexpr std::string_view kDetailTemplate = "Character_Detail_Gacha_Popup";
    static constexpr int kSsrMusic = 4;
    static constexpr int kMusic = 3;
    static constexpr int kFlipSe = 16;

    plat::Ref<plat::Transform> RarerityIcon, UnitIcon, ItemIcon;
    plat::Ref<plat::Image> RarerityImage, UnitImage, FrameImage, AttributeFrameImage, ElementImage, ItemImage;
    bool IsItem = false;
    bool IsDetail = false;
    MasterRef<ClientUnitData::Data> unitData;
    plat::Ref<plat::Animation> GachaResultUnit;
    plat::Ref<AnimationSpriteChanger> SpriteChanger;

    // The reveal effect of a unit rarity, or empty for a rarity that has none.
    static std::string_view EffectFor(int rarity);

    plat::Task<> Init(int unitID, int itemID, int itemCount, bool isItem);
    plat::Task<> CheckItemPlay(plat::Ref<plat::Button> skip, bool isAllSkip);
    plat::Task<> WaitAnimation();
    void ViewDetail();

  private:
    plat::Task<> UnitReveal(plat::Ref<plat::Button> skip);
    plat::Task<> Flip(bool withItem);
    bool EffectEnded() const;
};
