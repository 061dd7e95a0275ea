#pragma once

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "net/IProtocol.h"
#include "platform/base/Fields.h"

// Records of the favourite-unit and picture-book calls.

// Carries 1005 (HouseLevelUp) at position 0: the server's contract, not a slip.
struct FavoriteUnitChangeReq final : Protocol<FavoriteUnitChangeReq> {
    std::int32_t UnitID = 0;  // master id of the new favourite unit
    VD_FIELDS(FavoriteUnitChangeReq, UnitID)
};

struct FavoriteUnitChangeRes final : Protocol<FavoriteUnitChangeRes> {
    static constexpr auto Fields = std::tuple{};
};

// The picture-book records of enemies have no union key: an envelope carries them as nil.
struct LibraryEnemyGetReq final : Protocol<LibraryEnemyGetReq> {
    static constexpr auto Fields = std::tuple{};
};

struct LibraryEnemyGetRes final : Protocol<LibraryEnemyGetRes> {
    std::optional<std::vector<std::uint8_t>> Data;  // the picture-book data
    VD_FIELDS(LibraryEnemyGetRes, Data)
};
