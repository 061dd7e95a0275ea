/*
 * Maps an enemy id to its boss kind by searching a table of single ids and inclusive id blocks,
 * with None for the rest.
 */
#include "battle/enemy/BossKind.h"

namespace {

struct KindRange {
    int32_t single;  // 0: the kind has only its block
    int32_t first;
    int32_t last;
    BossKind kind;
};

// No id fits two rows, so their order is free; 1200 lies in a gap and has no kind.
constexpr KindRange kKinds[] = {
    {1001, 1801, 1900, BossKind::NetBenkei},      {1002, 1301, 1400, BossKind::Menhera},
    {1003, 1201, 1300, BossKind::Mount},          {1004, 1701, 1800, BossKind::Netabare},
    {1005, 1401, 1500, BossKind::BakuhaYokoku_S}, {1006, 1501, 1600, BossKind::BakuhaYokoku_M},
    {1007, 1601, 1700, BossKind::BakuhaYokoku_L}, {1008, 1901, 2000, BossKind::ArashiKing},
    {0, 1101, 1199, BossKind::KingVelmora},
};

}  // namespace

BossKind BossKindOf(int32_t enemyID) {
    for (const auto& range : kKinds) {
        // The test against 0 keeps enemy id 0 from matching the row without a single id.
        if ((range.single != 0 && enemyID == range.single) || (enemyID >= range.first && enemyID <= range.last))
            return range.kind;
    }
    return BossKind::None;
}
