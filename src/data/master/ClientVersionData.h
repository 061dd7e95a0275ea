#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// Per operating system, the content patch version and the store link.
class ClientVersionData : public MasterTable<ClientVersionData> {
  public:
    static constexpr std::string_view ClassName = "ClientVersionData";

    struct Data {
        int32_t OS = 0;
        int32_t PatchVersion = 0;
        std::string StoreUrl;
        VD_FIELDS(Data, OS, PatchVersion, StoreUrl)
    };

    std::vector<Data> list;

    // The PatchVersion of the first row of that OS, or 0.
    int Find(int os) const {
        auto row = FirstBy(&Data::OS, os);
        return row ? row->PatchVersion : 0;
    }
    // The StoreUrl of the first row of that OS, or the empty text.
    std::string FindStore(int os) const {
        auto row = FirstBy(&Data::OS, os);
        return row ? row->StoreUrl : std::string();
    }
};
