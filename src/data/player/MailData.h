#pragma once

#include <cstdint>
#include <string>

#include "platform/base/Fields.h"
#include "platform/device/DateTime.h"

// Carried by no call; kept so that the layout stays known.
struct MailData {
    int64_t MailSN = 0;
    int32_t ObjectType = 0;
    int32_t ItemID = 0;
    int32_t Count = 0;
    int32_t Coint = 0;
    std::string Message;
    int32_t State = 0;
    plat::DateTime SendDate;
    plat::DateTime RecieveDate;
    VD_FIELDS(MailData, MailSN, ObjectType, ItemID, Count, Coint, Message, State, SendDate, RecieveDate)
};
