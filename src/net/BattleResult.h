#pragma once

#include <cstdint>

// How a battle ended, as every quest-end request reports it. A read keeps any value, named or not.
enum class BattleResult : std::int32_t {
    Clear = 1,
    GameOver = 2,
    Retire = 3,
};
