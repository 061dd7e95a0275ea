/*
 * Keeps the room rows and finds one by HouseID with a scan of list; no index is built.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// The inn's rooms.
class ClientHouseData : public MasterTable<ClientHouseData> {
  public:
    static constexpr std::string_view ClassName = "ClientHouseData";

    struct Data {
        int32_t HouseID = 0;
        std::string Name;
        int32_t MaxLevel = 0;
        std::string ToggleSprite;
        VD_FIELDS(Data, HouseID, Name, MaxLevel, ToggleSprite)
    };

    std::vector<Data> list;

    // The result is a MasterRef, which can be null, so test it before use.
    MasterRef<Data> Find(int houseID) const { return FirstBy(&Data::HouseID, houseID); }
};
