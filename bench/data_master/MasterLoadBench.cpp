#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <string>
#include <vector>

#include "bench/data_master/HeapUse.h"
#include "data/master/MasterTables.h"
#include "tools/master-gen/MasterGen.h"

namespace {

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
