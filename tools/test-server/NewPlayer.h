#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "net/StartRes.h"
#include "platform/device/DateTime.h"

// What a new player holds on the demo server, built from the sample master tables.
class NewPlayer {
  public:
    // Loads the tables the new player is made of from a folder of master assets ("UnitData.json" ...).
    // Throws when one is missing or does not decode.
    static void LoadTables(const std::filesystem::path& masterFolder);

    // The login snapshot of a new player: the first unit of the lowest rarity with the first weapon, three
    // parties, a few experience items, the first area and stage open, every daily mission and root
    // achievement started, the inn at level 1 and the picture book showing the starter unit and weapon.
    // Serial numbers are derived from the player's own, so two players never share one.
    static StartRes Snapshot(std::int64_t userSN, const std::string& name, bool isFirstLogin,
                             plat::DateTime lastLogin);
};
