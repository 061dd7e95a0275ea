#pragma once

#include <cstdint>

// The boss kinds, each a single id and a block of ids. Any other id has no kind.
enum class BossKind : int32_t {
    None = 0,
    NetBenkei,
    Menhera,
    Mount,
    Netabare,
    BakuhaYokoku_S,
    BakuhaYokoku_M,
    BakuhaYokoku_L,
    ArashiKing,
    KingVelmora,
};

BossKind BossKindOf(int32_t enemyID);
