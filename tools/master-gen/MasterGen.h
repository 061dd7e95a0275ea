#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A synthetic data set of the master tables' schema, for benchmarks: every table gets the same
// number of rows, chosen so that the whole set is about targetBytes of JSON. Keys that a unique
// index needs are distinct and level ranges do not overlap, so the set loads; the other values
// are random but the same for a seed.
struct GeneratedAsset {
    std::string AssetName;
    std::string Json;
};

std::vector<GeneratedAsset> GenerateMasterData(size_t targetBytes, uint64_t seed = 1);
