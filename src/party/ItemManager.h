#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "data/master/ClientItemData.h"
#include "data/master/MasterRef.h"
#include "data/player/ItemData.h"
#include "foundation/SingletonManager.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// One row of the item list ("ListItem").
class ItemListData : public plat::Component {
  public:
    static constexpr std::string_view kTemplate = "ListItem";

    plat::Ref<plat::Image> Frame, Icon;
    plat::Ref<plat::Text> NameText, CountText;
    MasterRef<ClientItemData::Data> data;

    // Fills the row and registers it under the stack's serial number.
    plat::Task<> Init(std::shared_ptr<ItemData> itemData);

    static plat::Template Prefab();
};

// The list of held item stacks, one row per ItemSN (two stacks of one item are two rows). It never
// changes the player's items: callers change them first, then Use (count changed) or Del (stack gone).
class ItemManager : public SingletonManager<ItemManager> {
  public:
    std::shared_ptr<plat::Template> prefab;
    plat::Ref<plat::Transform> Content;
    std::map<std::int64_t, plat::Ref<ItemListData>> dic;

    // Builds the list once from the held items, one row after another.
    plat::Task<> Init();
    // Updates the count of a shown stack, or appends a row for a new one.
    plat::Task<> Add(std::shared_ptr<ItemData> itemData);
    // Both do nothing for a stack without a row.
    void Use(const ItemData& itemData);
    void Del(const ItemData& itemData);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    plat::Task<> AddRow(std::shared_ptr<ItemData> itemData);
};
