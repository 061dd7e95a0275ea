/*
 * Builds JSON text for the tables listed by MasterTableInfos, filled with values from a seeded
 * generator. GenerateMasterData first renders one row per table to learn the size of a row,
 * derives a common row count and then renders the real set. TableJson walks rows and fields and
 * leaves each value to AppendValue, which decides between a level range, a running number and a
 * random value. A single generator is passed through all tables, so the order of tables and fields
 * is part of what makes a seed repeatable.
 */
#include "tools/master-gen/MasterGen.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "data/master/MasterTables.h"

namespace {

// SplitMix64: the state advances by a fixed step, wrapping at 64 bits, and the output is a mix of
// it. The sequence depends on nothing but the seed.
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1; n must be above 0, as it is the divisor.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

  private:
    uint64_t state_;
};

struct UniqueField {
    std::string_view Table;
    std::string_view Field;
};

// Fields besides each table's first one that a unique index keys on.
constexpr UniqueField kUniqueFields[] = {
    {"LibraryUnitData", "UnitID"}, {"LibraryWeaponData", "WeaponID"}, {"LibraryEnemyData", "EnemyID"},
    {"MainQuestData", "StageID"},  {"DailyQuestData", "QuestID"},
};

constexpr std::array<std::string_view, 8> kWords = {"Velmora", "Kelvo",        "タヴィスコ", "Quimbel",
                                                    "Olbrin",  "攻撃力アップ", "Arashi",     "ステージ"};

// The first field is taken as the table's key. Fields that pass here get row + 1 when they are
// integers, which keeps them distinct.
bool IsSequential(const MasterTableInfo& table, size_t index, std::string_view field) {
    if (index == 0) return true;
    return std::any_of(std::begin(kUniqueFields), std::end(kUniqueFields),
                       [&](const UniqueField& u) { return u.Table == table.AssetName && u.Field == field; });
}

// Level ranges of ten levels each, ten ranges per parameter type, so no level is covered twice.
bool LevelRangeValue(const MasterTableInfo& table, std::string_view field, size_t row, std::string& out) {
    if (table.AssetName != "UnitLevelData") return false;
    // Row 13, for example, gives type 13 / 10 + 1 = 2 and the range 31 to 40.
    const size_t min = (row % 10) * 10 + 1;
    if (field == "ParamType")
        out += std::to_string(row / 10 + 1);
    else if (field == "LevelMin")
        out += std::to_string(min);
    else if (field == "LevelMax")
        out += std::to_string(min + 9);
    else
        return false;
    return true;
}

void AppendValue(const MasterTableInfo& table, size_t index, size_t row, Rng& rng, std::string& out) {
    const FieldSlot& slot = table.Fields[index];
    // Tried before the field's kind, since these columns would otherwise get random numbers that
    // could overlap. It draws nothing from the generator.
    if (LevelRangeValue(table, slot.Name, row, out)) return;
    switch (slot.Kind) {
        case FieldKind::Int:
            out += std::to_string(IsSequential(table, index, slot.Name) ? static_cast<int>(row) + 1 : rng.Below(100));
            break;
        case FieldKind::Float:
            fmt::format_to(std::back_inserter(out), "{:.2f}", rng.Below(10000) / 100.0);
            break;
        case FieldKind::Bool:
            out += rng.Below(2) ? "true" : "false";
            break;
        case FieldKind::Text:
            out += '"';
            // One to three words; none holds a quote or backslash, so they go in unescaped.
            for (int words = rng.Below(3) + 1; words > 0; --words) out += kWords[rng.Below(kWords.size())];
            out += '"';
            break;
        // TableJson skips these fields before it gets here.
        case FieldKind::DateTime:
            break;
    }
}

std::string TableJson(const MasterTableInfo& table, size_t rows, Rng& rng) {
    std::string out = "[";
    if (!table.HasRows) return out + "]";
    for (size_t row = 0; row < rows; ++row) {
        out += row ? ",\n{" : "\n{";
        bool first = true;
        for (size_t i = 0; i < table.Fields.size(); ++i) {
            // Left out of the row altogether. The comma therefore hangs on the flag and not on i,
            // as the skipped field may be the first.
            if (table.Fields[i].Kind == FieldKind::DateTime) continue;
            out += first ? "\"" : ", \"";
            first = false;
            out += table.Fields[i].Name;
            out += "\": ";
            AppendValue(table, i, row, rng, out);
        }
        out += '}';
    }
    return out + "\n]\n";
}

}  // namespace

std::vector<GeneratedAsset> GenerateMasterData(size_t targetBytes, uint64_t seed) {
    // One row of every table measures the set; the row count scales it to the target.
    size_t perRow = 0;
    {
        Rng rng(seed);
        for (const MasterTableInfo& table : MasterTableInfos()) perRow += TableJson(table, 1, rng).size();
    }
    // With 5000 bytes per row and a target of 12582912, this gives 2516 rows. Later rows have
    // longer numbers and other random words, so the target is met only roughly. A tiny target
    // still gives one row.
    const size_t rows = std::max<size_t>(1, targetBytes / std::max<size_t>(perRow, 1));
    // Starts again from the seed, so the measuring pass has no effect on the values.
    Rng rng(seed);
    std::vector<GeneratedAsset> assets;
    for (const MasterTableInfo& table : MasterTableInfos()) {
        assets.push_back({std::string(table.AssetName), TableJson(table, rows, rng)});
    }
    return assets;
}
