#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "data/master/MasterSchema.h"

// One list of rows of a table asset ("list", or a second list such as "FreeList").
struct RowList {
    std::string_view Name;
    void* Rows = nullptr;
    void* (*Add)(void* rows) = nullptr;

    template <class Row>
    static RowList Of(std::string_view name, std::vector<Row>& rows) {
        return {name, &rows, [](void* r) -> void* { return &static_cast<std::vector<Row>*>(r)->emplace_back(); }};
    }
};

// Decodes a table asset: a JSON array of row objects keyed by field name, or, for a table with
// more than one list, an object {"list": [...], "<other>": [...]} of which only "list" is required.
// Keys that are not fields (and the keys of date-time fields) are skipped. A missing field, a
// repeated one, a value of the wrong type or out of range, or malformed JSON throws
// MasterDataError naming the table, the row and the field.
void DecodeMasterAsset(std::string_view json, std::string_view table, std::span<const FieldSlot> fields,
                       std::span<const RowList> lists);
