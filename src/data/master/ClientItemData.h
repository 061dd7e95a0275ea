/*
 * Keeps the item rows and an index over them by ItemID. BuildIndex fills dic from list and Find
 * reads only dic, so a row added to list is not found until BuildIndex has run again. Find gives a
 * MasterRef, which can be null.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterIndex.h"
#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// The catalogue of items: names, kinds, rarities, categories and icons.
class ClientItemData : public MasterTable<ClientItemData> {
  public:
    static constexpr std::string_view ClassName = "ClientItemData";

    struct Data {
        int32_t ItemID = 0;
        std::string Name;
        std::string Desc;
        int32_t ObjectType = 0;
        int32_t Rarerity = 0;
        int32_t Category = 0;
        int32_t Value1 = 0;
        int32_t Value2 = 0;
        int32_t Value3 = 0;
        int32_t Value4 = 0;
        std::string Thumbnail;
        VD_FIELDS(Data, ItemID, Name, Desc, ObjectType, Rarerity, Category, Value1, Value2, Value3, Value4, Thumbnail)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int itemID) const { return dic.Find(itemID); }
    void BuildIndex() { dic.Build(list, &Data::ItemID); }

    // The label repeats the class name and the member name; keep it in step when renaming.
    UniqueIndex<int32_t, Data> dic{{ClassName, "dic"}};
};
