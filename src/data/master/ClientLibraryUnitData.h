/*
 * Links picture book entries and units in both directions over a single list. Find goes from entry
 * number to row through dic, and FindUID from unit id to row through dic1. Neither reads list
 * itself, so both depend on BuildIndex.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterIndex.h"
#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// The picture book's units, by entry number (a position in the collection flags, from 1).
class ClientLibraryUnitData : public MasterTable<ClientLibraryUnitData> {
  public:
    static constexpr std::string_view ClassName = "ClientLibraryUnitData";

    struct Data {
        int32_t LibraryUID = 0;
        int32_t SortingNo = 0;
        int32_t ManageNo = 0;
        int32_t UnitID = 0;
        VD_FIELDS(Data, LibraryUID, SortingNo, ManageNo, UnitID)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int libraryUID) const { return dic.Find(libraryUID); }
    MasterRef<Data> FindUID(int unitID) const { return dic1.Find(unitID); }
    // Both indexes are built together from the same rows; rebuilding just one would let the two
    // lookups disagree.
    void BuildIndex() {
        dic.Build(list, &Data::LibraryUID);
        dic1.Build(list, &Data::UnitID);
    }

    UniqueIndex<int32_t, Data> dic{{ClassName, "dic"}};
    UniqueIndex<int32_t, Data> dic1{{ClassName, "dic1"}};
};
