#pragma once

#include <memory>
#include <string_view>

#include "data/player/UnitData.h"
#include "data/player/WeaponData.h"
#include "platform/async/Task.h"

// The unit and weapon catalogs, which gained units and weapons join after the pick lists. Registered with
// Neighbour<IGainedCatalogs> by the catalog screens; without one the step is logged and skipped.
class IGainedCatalogs {
  public:
    static constexpr std::string_view kName = "HenseiManager catalogs";
    virtual ~IGainedCatalogs() = default;
    virtual plat::Task<> UnitCatalogAdd(std::shared_ptr<UnitData> unit) = 0;
    virtual plat::Task<> WeaponCatalogAdd(std::shared_ptr<WeaponData> weapon) = 0;
};

// The player rank-up popup on a fresh instance of "PlayerRankUp"; Init resolves once the popup is open.
class IPlayerRankUp {
  public:
    static constexpr std::string_view kName = "PlayerRankUp";
    static constexpr std::string_view kTemplate = "PlayerRankUp";
    virtual ~IPlayerRankUp() = default;
    virtual plat::Task<> Init(int beforeLevel, int afterLevel) = 0;
};
