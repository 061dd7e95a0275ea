/*
 * Finds picture book weapon rows either by entry number or by weapon id. One list feeds two
 * indexes, which BuildIndex fills together. A lookup made before that sees none of the rows in
 * list.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterIndex.h"
#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// The picture book's weapons, by entry number (a position in the collection flags, from 1).
class ClientLibraryWeaponData : public MasterTable<ClientLibraryWeaponData> {
  public:
    static constexpr std::string_view ClassName = "ClientLibraryWeaponData";

    struct Data {
        int32_t LibraryWID = 0;
        int32_t SortingNo = 0;
        int32_t ManageNo = 0;
        int32_t WeaponID = 0;
        VD_FIELDS(Data, LibraryWID, SortingNo, ManageNo, WeaponID)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int libraryWID) const { return dic.Find(libraryWID); }
    // Searches dic1, which is keyed by WeaponID; an entry number passed here would be taken for a
    // weapon id.
    MasterRef<Data> FindUID(int weaponID) const { return dic1.Find(weaponID); }
    void BuildIndex() {
        dic.Build(list, &Data::LibraryWID);
        dic1.Build(list, &Data::WeaponID);
    }

    UniqueIndex<int32_t, Data> dic{{ClassName, "dic"}};
    UniqueIndex<int32_t, Data> dic1{{ClassName, "dic1"}};
};
