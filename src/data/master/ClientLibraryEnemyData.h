/*
 * Reaches the same picture book rows by two keys, the entry number and the enemy id. BuildIndex
 * fills both indexes from list, so both lookups depend on it having run since list last changed. A
 * row with LibraryEID 3 and EnemyID 40 is the target of both Find(3) and FindEID(40).
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterIndex.h"
#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// The picture book's enemy groups, by entry number (a position in the collection flags, from 1).
class ClientLibraryEnemyData : public MasterTable<ClientLibraryEnemyData> {
  public:
    static constexpr std::string_view ClassName = "ClientLibraryEnemyData";

    struct Data {
        int32_t LibraryEID = 0;
        int32_t SortingNo = 0;
        int32_t ManageNo = 0;
        int32_t EnemyID = 0;
        VD_FIELDS(Data, LibraryEID, SortingNo, ManageNo, EnemyID)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int libraryEID) const { return dic.Find(libraryEID); }
    MasterRef<Data> FindEID(int enemyID) const { return dic1.Find(enemyID); }
    void BuildIndex() {
        dic.Build(list, &Data::LibraryEID);
        dic1.Build(list, &Data::EnemyID);
    }

    UniqueIndex<int32_t, Data> dic{{ClassName, "dic"}};
    UniqueIndex<int32_t, Data> dic1{{ClassName, "dic1"}};
};
