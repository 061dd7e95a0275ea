#pragma once

#include <span>
#include <string_view>

#include "data/master/MasterSchema.h"
#include "platform/async/Task.h"

// What generic code (the loader, tools, benchmarks) needs of each of the 59 tables.
struct MasterTableInfo {
    std::string_view ClassName;
    std::string_view AssetName;
    std::span<const FieldSlot> Fields;
    bool HasRows;  // false for a table whose asset carries no rows that the load reads
    plat::Task<> (*Initialize)();
    void (*LoadText)(std::string_view json);
    void (*Unload)();
    void (*ReleaseRetired)();
    bool (*IsLoaded)();
};

// Every table, in the order in which MasterDataManager requests their loads.
std::span<const MasterTableInfo> MasterTableInfos();
