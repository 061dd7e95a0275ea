#pragma once

#include <string_view>

#include "data/master/ClientItemData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// One item-table row: name, description, rarity mark, icon and, for ordinary items, two counts. The
// opener picks the template by the row's kind ("Weapon_Detail_Popup" for a weapon, "Item_Detail_Popup"
// otherwise), places it under the home manager's object and calls Init. Not a popup of the shared
// stack: its own grow and shrink, no sound, and it destroys itself when closed.
class ItemDetailPopup : public plat::Component {
  public:
    static constexpr std::string_view kItemTemplate = "Item_Detail_Popup";
    static constexpr std::string_view kWeaponTemplate = "Weapon_Detail_Popup";
    static constexpr int kWeaponObjectType = 21;

    plat::Ref<plat::Image> Item, Rarerity;
    plat::Ref<plat::Text> Name, Desc, Remain, Total;

    // The template for a row.
    static std::string_view TemplateFor(const ClientItemData::Data& item) {
        return item.ObjectType == kWeaponObjectType ? kWeaponTemplate : kItemTemplate;
    }

    // Completes when the opening has ended. A weapon writes no counts; an item writes them when remain
    // is above 0.
    plat::Task<> Init(const ClientItemData::Data& item, int remain, int total);
    // Starts the closing and returns at once.
    void Close();

    static plat::Template Prefab(std::string_view name);

  private:
    plat::Task<> Closing();
    bool closing_ = false;
};
