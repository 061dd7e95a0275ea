/*
 * Shared helpers that look up items and units in an account snapshot, turn experience totals into
 * levels through the master tables, and hash secrets.
 */
#include "DemoCall.h"

#include <fmt/format.h>
#include <openssl/sha.h>

#include <algorithm>

#include "data/master/ClientExpData.h"
#include "data/master/ClientPlayerExpData.h"
#include "data/player/ItemData.h"
#include "data/player/UnitData.h"

std::int32_t Demo::ItemCount(const StartRes& held, std::int32_t itemID) {
    std::int32_t count = 0;
    for (const auto& item : held.Items)
        if (item && item->ItemID == itemID) count += item->Count;
    return count;
}

// The pointer is borrowed from held, so it must not be used after that snapshot is gone.
const UnitData* Demo::HeldUnit(const StartRes& held, std::int64_t sn) {
    for (const auto& u : held.Units)
        if (u && u->UnitSN == sn) return u.get();
    return nullptr;
}

// Takes the highest level whose threshold is reached, whatever the row order. With thresholds 0,
// 100 and 250 for levels 1 to 3, 120 gives level 2.
std::int32_t Demo::LevelOf(std::int32_t exp) {
    std::int32_t level = 1;
    for (const auto& row : ClientExpData::Instance()->list)
        if (row.Exp <= exp) level = std::max(level, row.Level);
    return level;
}

std::int32_t Demo::MaxExp() {
    std::int32_t most = 0;
    for (const auto& row : ClientExpData::Instance()->list) most = std::max(most, row.Exp);
    return most;
}

std::int32_t Demo::RankOf(std::int32_t playerExp) {
    std::int32_t rank = 1;
    for (const auto& row : ClientPlayerExpData::Instance()->list)
        if (row.Exp <= playerExp) rank = std::max(rank, row.Level);
    return rank;
}

std::string Demo::Digest(std::string_view secret) {
    unsigned char hash[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), hash);
    std::string hex;
    // Two digits per byte keep leading zeros, so the digest always has 64 characters.
    for (const auto byte : hash) hex += fmt::format("{:02x}", byte);
    return hex;
}
