#pragma once

#include <cstdint>

// What a drop, item or present is. Records keep the server's int as sent, so a value without a
// member travels unchanged. There is no 4.
enum class ObjectType : int32_t {
    None = -1,
    Item = 1,
    CoinUp = 2,
    BreakThrogh = 3,
    Cash = 5,
    Coin = 6,
    GachaTicket = 11,
    Unit = 20,
    Weapon = 21,
    RareExpUp = 31,
    RareCoinUp = 32,
};
