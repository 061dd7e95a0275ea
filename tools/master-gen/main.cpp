/*
 * Checks the arguments, has the whole set generated in memory, then writes it table by table and
 * prints the total size. Exit code 2 stands for bad arguments and 1 for a file that failed.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/master-gen/MasterGen.h"

// master-gen <folder> [megabytes] [seed]: writes a synthetic data set of the master tables,
// one "<Asset>.json" per table, for benchmarks and load tests.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: master-gen <folder> [megabytes=12] [seed=1]\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // atof gives 0 for text that is not a number, which the size check below turns away.
    const double megabytes = argc > 2 ? std::atof(argv[2]) : 12.0;
    const unsigned long long seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    if (megabytes <= 0) {
        std::cerr << "master-gen: the size must be above 0\n";
        return 2;
    }
    std::filesystem::create_directories(folder);
    size_t total = 0;
    for (const GeneratedAsset& asset : GenerateMasterData(static_cast<size_t>(megabytes * 1024 * 1024), seed)) {
        std::ofstream out(folder / (asset.AssetName + ".json"), std::ios::binary);
        out << asset.Json;
        // A failed open also leaves the stream in error, so one test after the write covers both.
        // Files written earlier stay in the folder.
        if (!out) {
            std::cerr << "master-gen: cannot write " << (folder / (asset.AssetName + ".json")) << "\n";
            return 1;
        }
        total += asset.Json.size();
    }
    std::cout << "master-gen: " << total << " bytes in " << folder << "\n";
    return 0;
}
