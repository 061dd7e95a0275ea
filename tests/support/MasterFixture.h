#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "data/master/MasterSchema.h"
#include "data/master/MasterTables.h"
#include "platform/log/LogCapture.h"

// A table asset from partial rows: every field a row leaves out gets its kind's zero value, so
// a fixture names only the fields that matter to the test. Date-time fields are never written.
// Rows is a braced list of rows or any range of them (a table built in a loop).
template <class Table, class Rows = std::initializer_list<nlohmann::ordered_json>>
std::string RowsJson(const Rows& rows) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& partial : rows) {
        nlohmann::ordered_json row = nlohmann::ordered_json::object();
        for (const FieldSlot& slot : FieldsOf<typename Table::Data>()) {
            const std::string name(slot.Name);
            if (partial.contains(name)) {
                row[name] = partial[name];
                continue;
            }
            switch (slot.Kind) {
                case FieldKind::Int:
                    row[name] = 0;
                    break;
                case FieldKind::Float:
                    row[name] = 0.0;
                    break;
                case FieldKind::Bool:
                    row[name] = false;
                    break;
                case FieldKind::Text:
                    row[name] = "";
                    break;
                case FieldKind::DateTime:
                    break;
            }
        }
        out.push_back(std::move(row));
    }
    return out.dump();
}

template <class Table, class Rows = std::initializer_list<nlohmann::ordered_json>>
void LoadRows(const Rows& rows) {
    Table::LoadText(RowsJson<Table, Rows>(rows));
}

// No table loaded, and nothing kept of earlier loads.
inline void UnloadAllMasterTables() {
    for (const MasterTableInfo& table : MasterTableInfos()) {
        table.Unload();
        table.ReleaseRetired();
    }
}

// Every test starts and ends with no table loaded, and with the log captured.
class MasterTest : public ::testing::Test {
protected:
    void SetUp() override { UnloadAllMasterTables(); }
    void TearDown() override { UnloadAllMasterTables(); }

    plat::log::LogCapture log_;
};
