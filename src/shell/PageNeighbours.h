#pragma once

#include <string_view>

#include "platform/async/Task.h"

// The feature managers of the home pages as the page changes and the home start use them. Each feature
// implements its interface on its manager and registers it with Neighbour<I> when the manager starts.

// The world map of areas (quests).
class IMainWorldManager {
  public:
    static constexpr std::string_view kName = "MainWorldManager";
    virtual ~IMainWorldManager() = default;
    // Builds the areas from the player's world progress.
    virtual plat::Task<> Init() = 0;
};

// The event page: its category rows and its quest list (quests).
class IEventManager {
  public:
    static constexpr std::string_view kName = "EventManager";
    virtual ~IEventManager() = default;
    // Rebuilds the category rows from the daily-category table and the player's daily lists.
    virtual plat::Task<> Init() = 0;
    // Rebuilds the quest rows of one category (the event page's QuestList.Init), under the home panel.
    virtual plat::Task<> QuestListInit(int categoryID) = 0;
};

// The party formation.
class IHenseiManager {
  public:
    static constexpr std::string_view kName = "HenseiManager";
    virtual ~IHenseiManager() = default;
    // Builds the party, unit and weapon lists and catalogs from the player state.
    virtual plat::Task<> Init() = 0;
    // Writes the rank's attack and HP bonuses into the party page's two texts.
    virtual void PlayerRankBonus() = 0;
    virtual plat::Task<> UnitCatalog() = 0;
    // HenseiUnitList.View and HenseiWeaponList.View: the pick list for party slot no.
    virtual plat::Task<> HenseiUnitListView(int no, bool isToggle) = 0;
    virtual plat::Task<> HenseiWeaponListView(int no, bool isToggle) = 0;
};

// The gacha page: asks the server for the free draws and rebuilds one row per active gacha.
class IGachaManager {
  public:
    static constexpr std::string_view kName = "GachaManager";
    virtual ~IGachaManager() = default;
    virtual plat::Task<> Init() = 0;
};

// The stone shop: fetches the product list and rebuilds the shop.
class IStoneManager {
  public:
    static constexpr std::string_view kName = "StoneManager";
    virtual ~IStoneManager() = default;
    virtual plat::Task<> Init() = 0;
};

// The store-purchase controller, process-wide.
class IIAPController {
  public:
    static constexpr std::string_view kName = "IAPController";
    virtual ~IIAPController() = default;
    // Fetches the product list and initialises the store module.
    virtual plat::Task<> Init(bool isOverwrite) = 0;
};

// The inn page: fetches the inn, the host buff and the training results and refreshes the page.
class IHouseManager {
  public:
    static constexpr std::string_view kName = "HouseManager";
    virtual ~IHouseManager() = default;
    virtual plat::Task<> Init() = 0;
};

// The passive-tree page: places its node icons and completion marks.
class IPassiveUIManager {
  public:
    static constexpr std::string_view kName = "PassiveUIManager";
    virtual ~IPassiveUIManager() = default;
    virtual plat::Task<> Init() = 0;
};

// The ranking page: loads its card templates and shows ranking type 1.
class IRankingManager {
  public:
    static constexpr std::string_view kName = "RankingManager";
    virtual ~IRankingManager() = default;
    virtual plat::Task<> Init() = 0;
};
