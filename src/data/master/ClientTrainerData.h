/*
 * Holds the trainer of a stage, with texts, image and the settings of its switching checks, and
 * finds it by stage id. A stage without a trainer row gives a null reference, which callers must
 * test.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// The enemy trainer of a stage: its name, lines and switching checks.
class ClientTrainerData : public MasterTable<ClientTrainerData> {
  public:
    static constexpr std::string_view ClassName = "ClientTrainerData";

    struct Data {
        int32_t StageID = 0;
        std::string Name;
        std::string Image;
        std::string StartComment;
        std::string FailComment;
        std::string ClearComment;
        // By default both checks are off and both life numbers are 0.
        bool IsLife = false;
        float LifeCheck = 0.0f;
        float LifeTarget = 0.0f;
        bool IsElemental = false;
        VD_FIELDS(Data, StageID, Name, Image, StartComment, FailComment, ClearComment, IsLife, LifeCheck, LifeTarget,
                  IsElemental)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int stageId) const { return FirstBy(&Data::StageID, stageId); }
};
