#include "data/master/ClientUnitLevelData.h"

#include <fmt/format.h>

namespace {

// A range wider than this is a broken row, not a level curve; refusing it keeps a bad asset
// from filling memory.
constexpr int64_t kMaxLevelsPerRow = 100000;

}  // namespace

void ClientUnitLevelData::Init() {
    dic.clear();
    for (const Data& row : list) {
        auto& levels = dic[row.ParamType];
        // Levels below 1 are skipped: the curve starts at level 1.
        const int64_t first = std::max<int64_t>(row.LevelMin, 1);
        if (int64_t{row.LevelMax} - first >= kMaxLevelsPerRow) {
            throw MasterDataError(fmt::format("Master table \"{}\": ParamType {} covers levels {} to {}", AssetName(),
                                              row.ParamType, row.LevelMin, row.LevelMax));
        }
        for (int64_t level = first; level <= row.LevelMax; ++level) {
            Values values{row.Hp, row.Attack, row.Defence, row.Recovery};
            if (level > 1) {
                auto previous = levels.find(static_cast<int32_t>(level - 1));
                if (previous == levels.end()) continue;
                values = {previous->second.Hp + row.Hp, previous->second.Attack + row.Attack,
                          previous->second.Defence + row.Defence, previous->second.Recovery + row.Recovery};
            }
            if (!levels.emplace(static_cast<int32_t>(level), values).second) {
                throw MasterDataError(fmt::format("Master table \"{}\": ParamType {} covers level {} twice",
                                                  AssetName(), row.ParamType, level));
            }
        }
    }
}
