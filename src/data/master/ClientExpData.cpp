/*
 * Turns an experience total into a level row; the 64-bit total may exceed what Exp can hold.
 */
#include "data/master/ClientExpData.h"

const ClientExpData::Data& ClientExpData::FindExpToLevel(int64_t exp) const {
    return Last([&](const Data& row) { return row.Exp <= exp; }, "experience " + std::to_string(exp));
}
