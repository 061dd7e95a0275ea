#pragma once

#include <string_view>

#include "data/master/ClientAbilityData.h"
#include "data/master/ClientItemData.h"
#include "data/master/ClientWeaponData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/ItemDetailPopup.h"

// One drop slot of a quest-start popup: the item or weapon with its frame, chance and count; a tap opens
// the item's detail.
class QuestPopup_DropIcon : public plat::Component {
  public:
    plat::Ref<plat::Image> Frame, Icon, Star_Sp;
    plat::Ref<plat::GameObject> FirstClearObj, FinObj, Star_Ga;
    plat::Ref<plat::Text> Rate, Remain;
    ClientItemData::Data item;
    ClientWeaponData::Data weaponData;
    ClientAbilityData::Data abilityData;
    plat::Ref<ItemDetailPopup> detail;
    int remain = 0;
    int total = 0;

    // rate in hundredths of a percent; remain -1 shows no count, 0 the all-obtained mark. An item missing
    // from the item table fails the task.
    plat::Task<> Init(int itemID, int rate, int count, int remain, bool isFirstClear);
    plat::Task<> ViewDetail();

  private:
    bool filled_ = false;
};
