#include <benchmark/benchmark.h>
#include <malloc.h>
#include <simdjson.h>

#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bench/data_master/HeapUse.h"
#include "data/master/MasterTables.h"
#include "tools/master-gen/MasterGen.h"

namespace {

// Every iteration runs on an allocator that neither trims nor moves its mmap threshold, so a load
// is not charged, or spared, the page faults of the one before.
const bool g_steadyHeap = [] {
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
    return true;
}();

constexpr size_t kDataBytes = 12 * 1024 * 1024;

const std::vector<GeneratedAsset>& DataSet() {
    static const std::vector<GeneratedAsset> assets = GenerateMasterData(kDataBytes);
    return assets;
}

int64_t DataBytes() {
    int64_t total = 0;
    for (const GeneratedAsset& asset : DataSet()) total += static_cast<int64_t>(asset.Json.size());
    return total;
}

void UnloadAll() {
    for (const MasterTableInfo& table : MasterTableInfos()) {
        table.Unload();
        table.ReleaseRetired();
    }
}

// Every value read as the reader's own type (numbers, unescaped texts, booleans), nothing kept.
void Walk(simdjson::ondemand::value value, double& sink) {
    using simdjson::ondemand::json_type;
    switch (value.type()) {
        case json_type::array:
            for (auto element : value.get_array()) Walk(element.value(), sink);
            break;
        case json_type::object:
            for (auto field : value.get_object()) {
                sink += static_cast<double>(field.unescaped_key().value().size());
                Walk(field.value(), sink);
            }
            break;
        case json_type::number:
            sink += value.get_double().value();
            break;
        case json_type::string:
            sink += static_cast<double>(value.get_string().value().size());
            break;
        case json_type::boolean:
            sink += value.get_bool().value() ? 1 : 0;
            break;
        case json_type::null:
            break;
    }
}

// A row read as the schema reads it: each key compared raw with the next field's name (unescaped
// and searched only on a miss), each value read as its field's type, nothing kept.
void WalkRow(simdjson::ondemand::object row, std::span<const FieldSlot> fields, double& sink) {
    size_t next = 0;
    for (auto member : row) {
        simdjson::ondemand::field field;
        if (std::move(member).get(field)) return;
        size_t i = fields.size();
        const char* raw = field.key().raw();
        if (next < fields.size() && std::strncmp(raw, fields[next].Name.data(), fields[next].Name.size()) == 0 &&
            raw[fields[next].Name.size()] == '"') {
            i = next;
        } else {
            const std::string_view key = field.unescaped_key().value();
            for (size_t k = 0; k < fields.size(); ++k)
                if (fields[k].Name == key) i = k;
        }
        if (i == fields.size()) continue;
        next = i + 1;
        switch (fields[i].Kind) {
            case FieldKind::Int:
                sink += static_cast<double>(field.value().get_int64().value());
                break;
            case FieldKind::Float:
                sink += field.value().get_double().value();
                break;
            case FieldKind::Bool:
                sink += field.value().get_bool().value() ? 1 : 0;
                break;
            case FieldKind::Text:
                sink += static_cast<double>(field.value().get_string().value().size());
                break;
            case FieldKind::DateTime:
                break;
        }
    }
}

void WalkRows(simdjson::ondemand::array rows, std::span<const FieldSlot> fields, double& sink) {
    for (auto row : rows) WalkRow(row.get_object().value(), fields, sink);
}

// The tables' rows through the same reader the way the schema reads them, for the load's fair
// baseline: the lists of each table, typed fields, raw key compares, no rows built.
void TypedWalkAll(simdjson::ondemand::parser& parser, double& sink) {
    const auto tables = MasterTableInfos();
    for (size_t t = 0; t < tables.size(); ++t) {
        if (!tables[t].HasRows) continue;
        const simdjson::padded_string padded(DataSet()[t].Json);
        auto doc = parser.iterate(padded);
        if (doc.type().value() == simdjson::ondemand::json_type::array) {
            WalkRows(doc.get_array().value(), tables[t].Fields, sink);
            continue;
        }
        for (auto member : doc.get_object()) {
            simdjson::ondemand::field field;
            if (std::move(member).get(field)) return;
            const std::string_view key = field.unescaped_key().value();
            if (key == "list" || key == "FreeList") WalkRows(field.value().get_array().value(), tables[t].Fields, sink);
        }
    }
}

void LoadAll() {
    const auto tables = MasterTableInfos();
    for (size_t i = 0; i < tables.size(); ++i) tables[i].LoadText(DataSet()[i].Json);
}

// The 59 tables decoded into rows and indexed, from the generated set.
void BM_LoadAllTables(benchmark::State& state) {
    DataSet();
    for (auto _ : state) {
        state.PauseTiming();
        UnloadAll();
        state.ResumeTiming();
        LoadAll();
    }
    UnloadAll();
    state.SetBytesProcessed(state.iterations() * DataBytes());
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

// The heap that one load of all tables takes at its peak and keeps, against the data size.
void BM_LoadAllTablesHeap(benchmark::State& state) {
    DataSet();
    UnloadAll();
    int64_t peak = 0;
    int64_t kept = 0;
    for (auto _ : state) {
        HeapUse::SetCounting(true);
        const int64_t base = HeapUse::Current();
        HeapUse::ResetPeak();
        LoadAll();
        peak = HeapUse::Peak() - base;
        kept = HeapUse::Current() - base;
        HeapUse::SetCounting(false);
        UnloadAll();
    }
    state.counters["data_bytes"] = static_cast<double>(DataBytes());
    state.counters["kept_bytes"] = static_cast<double>(kept);
    state.counters["peak_bytes"] = static_cast<double>(peak);
    state.counters["peak_per_data"] = static_cast<double>(peak) / static_cast<double>(DataBytes());
}
BENCHMARK(BM_LoadAllTablesHeap)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same bytes through the same reader alone: each value visited, no rows, no indices.
void BM_ParseOnly(benchmark::State& state) {
    simdjson::ondemand::parser parser;
    double sink = 0;
    for (auto _ : state) {
        for (const GeneratedAsset& asset : DataSet()) {
            const simdjson::padded_string padded(asset.Json);
            auto doc = parser.iterate(padded);
            Walk(doc.get_value().value(), sink);
        }
    }
    benchmark::DoNotOptimize(sink);
    state.SetBytesProcessed(state.iterations() * DataBytes());
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

// The load's fair baseline: the same bytes, the same typed reads, nothing kept.
void BM_TypedWalk(benchmark::State& state) {
    simdjson::ondemand::parser parser;
    double sink = 0;
    for (auto _ : state) TypedWalkAll(parser, sink);
    benchmark::DoNotOptimize(sink);
    state.SetBytesProcessed(state.iterations() * DataBytes());
}
BENCHMARK(BM_TypedWalk)->Unit(benchmark::kMillisecond);

// The same bytes into the reader's document tree, for scale.
void BM_ParseOnlyTree(benchmark::State& state) {
    simdjson::dom::parser parser;
    for (auto _ : state) {
        for (const GeneratedAsset& asset : DataSet()) {
            simdjson::dom::element doc = parser.parse(asset.Json);
            benchmark::DoNotOptimize(doc);
        }
    }
    state.SetBytesProcessed(state.iterations() * DataBytes());
}
BENCHMARK(BM_ParseOnlyTree)->Unit(benchmark::kMillisecond);

}  // namespace
