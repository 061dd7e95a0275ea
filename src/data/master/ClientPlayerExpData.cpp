/*
 * Answers rank questions by scanning the rows: an exact rank, the rank that an experience total
 * reaches, and a bonus added up over ranks.
 */
#include "data/master/ClientPlayerExpData.h"

const ClientPlayerExpData::Data& ClientPlayerExpData::Find(int level) const {
    return FirstOrThrow([&](const Data& row) { return row.Level == level; }, "rank " + std::to_string(level));
}

const ClientPlayerExpData::Data& ClientPlayerExpData::FindExpToLevel(int64_t exp) const {
    // Rows must ascend by Exp for this to work: with 0, 100 and 300, an exp of 150 gives the row
    // of 100.
    return Last([&](const Data& row) { return row.Exp <= exp; }, "experience " + std::to_string(exp));
}

float ClientPlayerExpData::FindSkillGuage(int level) const {
    float sum = 0.0f;
    for (const Data& row : list) {
        if (row.Level <= level) sum += row.SkillGuage;
    }
    return sum;
}
