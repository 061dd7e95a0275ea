/*
 * Holds a skill's texts, icons, effect settings and arguments in one row and finds it by skill id
 * through a scan of list. It stores the settings without interpreting them, so the meaning of an
 * argument depends on the code that reads the row.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/MasterTable.h"
#include "platform/base/Fields.h"

// The units' special skills.
class ClientUnitSkillData : public MasterTable<ClientUnitSkillData> {
  public:
    static constexpr std::string_view ClassName = "ClientUnitSkillData";

    struct Data {
        int32_t SkillID = 0;
        std::string Name;
        std::string Desc;
        int32_t Type = 0;
        int32_t Cost = 0;
        std::string Cutin;
        std::string BeatIcon;
        std::string NoteIcon;
        std::string LongNoteIcon;
        int32_t EffectType = 0;
        int32_t Target = 0;
        int32_t AbilityID = 0;
        // Three separate columns, highest rarity name first; the reader has to choose one, as Find
        // takes no rarity.
        float SSR = 0.0f;
        float SR = 0.0f;
        float R = 0.0f;
        // The ten arguments are text, so a reader that needs a number has to parse it, and must
        // expect an empty string where none was set.
        std::string Arg1;
        std::string Arg2;
        std::string Arg3;
        std::string Arg4;
        std::string Arg5;
        std::string Arg6;
        std::string Arg7;
        std::string Arg8;
        std::string Arg9;
        std::string Arg10;
        std::string Icon;
        std::string Text;
        std::string IconName;
        VD_FIELDS(Data, SkillID, Name, Desc, Type, Cost, Cutin, BeatIcon, NoteIcon, LongNoteIcon, EffectType, Target,
                  AbilityID, SSR, SR, R, Arg1, Arg2, Arg3, Arg4, Arg5, Arg6, Arg7, Arg8, Arg9, Arg10, Icon, Text,
                  IconName)
    };

    std::vector<Data> list;

    MasterRef<Data> Find(int skillID) const { return FirstBy(&Data::SkillID, skillID); }
};
