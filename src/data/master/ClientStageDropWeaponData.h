/*
 * Offers the weapon slots of a stage in two ways: Find scans list for one stage, while FindList
 * reads dic, which collects the rows of stages with the same GroupID. BuildIndex fills dic from
 * list, so it has to run after the rows are loaded and before the first FindList. Find does not
 * need the index.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterIndex.h"
#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// The fifteen weapon slots of a stage and the stage groups that share their flags.
class ClientStageDropWeaponData : public MasterTable<ClientStageDropWeaponData> {
  public:
    static constexpr std::string_view ClassName = "ClientStageDropWeaponData";

    struct Data {
        int32_t StageID = 0;
        // Not unique: stages with the same value land in the same list of dic.
        int32_t GroupID = 0;
        int32_t Weapon1 = 0;
        int32_t Weapon2 = 0;
        int32_t Weapon3 = 0;
        int32_t Weapon4 = 0;
        int32_t Weapon5 = 0;
        int32_t Weapon6 = 0;
        int32_t Weapon7 = 0;
        int32_t Weapon8 = 0;
        int32_t Weapon9 = 0;
        int32_t Weapon10 = 0;
        int32_t Weapon11 = 0;
        int32_t Weapon12 = 0;
        int32_t Weapon13 = 0;
        int32_t Weapon14 = 0;
        int32_t Weapon15 = 0;
        VD_FIELDS(Data, StageID, GroupID, Weapon1, Weapon2, Weapon3, Weapon4, Weapon5, Weapon6, Weapon7, Weapon8,
                  Weapon9, Weapon10, Weapon11, Weapon12, Weapon13, Weapon14, Weapon15)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int stageId) const { return FirstBy(&Data::StageID, stageId); }
    // The group's own list of rows; a group without rows throws MasterLookupError.
    const GroupIndex<int32_t, Data>::List& FindList(int groupID) const { return dic.Get(groupID); }
    // The key is GroupID and not StageID, so passing a stage id to FindList would look up an
    // unrelated group.
    void BuildIndex() { dic.Build(list, &Data::GroupID); }

    GroupIndex<int32_t, Data> dic{{ClassName, "dic"}};
};
