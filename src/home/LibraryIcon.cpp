/*
 * Fills the picture book's cells for units, weapons and enemies. Each cell type starts as a blank
 * frame built by its Prefab; Init then turns a picture-book id into a master row, loads the
 * sprites, shows the hidden images and binds the button. A tap goes to LibraryManager, which puts
 * the entry in the large image of its list. Init runs across several sprite loads, so the cell may
 * be gone before it ends.
 */
#include "home/LibraryIcon.h"

#include <fmt/format.h>

#include <exception>
#include <string>

#include "data/master/ClientEnemyGroupData.h"
#include "data/master/ClientLibraryEnemyData.h"
#include "data/master/ClientLibraryUnitData.h"
#include "data/master/ClientLibraryWeaponData.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ClientWeaponData.h"
#include "data/master/ConstData.h"
#include "foundation/AtlasManager.h"
#include "home/LibraryManager.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"

namespace {

// A failed load is logged and swallowed here, so one missing sprite doesn't stop the rest of the
// cell from filling. The names arrive as views: await the call in the expression that makes it,
// since a temporary string passed in lives only until that expression ends.
plat::Task<> SetSprite(plat::Ref<plat::Image> image, std::string_view atlas, std::string_view sprite) {
    try {
        auto get = AtlasManager::Get(std::string(atlas), std::string(sprite));
        auto loaded = co_await get;
        if (image) image->SetSprite(std::move(loaded));
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("Library: no sprite {} in {} ({})", sprite, atlas, e.what()));
    }
}

void Enable(std::initializer_list<plat::Ref<plat::Image>> images) {
    for (const auto& image : images)
        if (image) image->SetEnabled(true);
}

// Looks up a row in a master table. A table that isn't there gives the same empty reference type
// that Find returns, so callers have one check for both cases. The decltype operand is not
// evaluated, so it never touches the null table.
template <class Table>
auto Row(int id) {
    const auto table = Table::Instance();
    return table ? table->Find(id) : decltype(table->Find(id))();
}

// A cell with its button and images; the images after the frame show once the cell is filled.
template <class Cell>
plat::Ref<Cell> Make(const plat::Ref<plat::GameObject>& root,
                     std::initializer_list<plat::Ref<plat::Image> Cell::*> images) {
    auto cell = root->AddComponent<Cell>();
    cell->_Button = root->AddComponent<plat::Button>();
    // Names go to the images by position, so a cell may list at most four members and must keep
    // this order. A weapon cell lists two and gets "Frame" and "Icon".
    static const char* const kNames[] = {"Frame", "Icon", "AttributeFrame", "AttributeIcon"};
    std::size_t i = 0;
    for (auto member : images) {
        auto image = plat::GameObject::Create(kNames[i], root->GetTransform())->AddComponent<plat::Image>();
        // Index 0 is the frame, which shows even on an uncollected cell; the later images wait for
        // Init.
        image->SetEnabled(i == 0);
        (*cell).*member = image;
        ++i;
    }
    return cell;
}

}  // namespace

// Takes two lookups: the picture-book id finds the entry, and the entry's UnitID finds the unit.
// If either misses, the cell keeps its blank look and its button gets no listener.
plat::Task<> LibraryUnitIcon::Init(int libraryUID) {
    const auto entry = Row<ClientLibraryUnitData>(libraryUID);
    const auto unit = entry ? Row<ClientUnitData>(entry->UnitID) : MasterRef<ClientUnitData::Data>();
    if (!unit) {
        plat::log::Error(fmt::format("LibraryUnitIcon: no unit for picture-book id {}", libraryUID));
        co_return;
    }
    // Taken before the first load, so that the check after the loads can tell whether the cell
    // still exists.
    const plat::Ref<LibraryUnitIcon> self(this);
    co_await SetSprite(UnitFrame, ConstData::CommonIconAtlas, ConstData::UnitRarerityFrame(unit->Rarerity));
    co_await SetSprite(UnitIcon, ConstData::UnitIconAtlas, unit->Thumbnail);
    co_await SetSprite(AttributeFrame, ConstData::CommonIconAtlas, ConstData::AttributeRarerityFrame(unit->Rarerity));
    co_await SetSprite(AttributeIcon, ConstData::CommonIconAtlas, ConstData::AttributeRarerityIcon(unit->Element));
    if (!self) co_return;
    Enable({UnitIcon, AttributeFrame, AttributeIcon});
    UnitID = unit->UnitID;
    const int id = UnitID;
    // The listener captures the id by value and doesn't need the cell. Init adds a listener on
    // each run, so run it once per cell.
    _Button->Clicked().AddListener([id] {
        if (auto manager = LibraryManager::Instance()) manager->UnitActive(id).Forget();
    });
}

plat::Task<> LibraryWeaponIcon::Init(int libraryWID) {
    const auto entry = Row<ClientLibraryWeaponData>(libraryWID);
    // A missing entry becomes an empty weapon reference, so the check below covers both lookups.
    const auto weapon = entry ? Row<ClientWeaponData>(entry->WeaponID) : MasterRef<ClientWeaponData::Data>();
    if (!weapon) {
        plat::log::Error(fmt::format("LibraryWeaponIcon: no weapon for picture-book id {}", libraryWID));
        co_return;
    }
    const plat::Ref<LibraryWeaponIcon> self(this);
    co_await SetSprite(WeaponFrameImage, ConstData::CommonIconAtlas, ConstData::UnitRarerityFrame(weapon->Rarerity));
    co_await SetSprite(WeaponImage, ConstData::WeaponIconAtlas, weapon->Thumbnail);
    if (!self) co_return;
    Enable({WeaponImage});
    WeaponID = weapon->WeaponID;
    const int id = WeaponID;
    _Button->Clicked().AddListener([id] {
        if (auto manager = LibraryManager::Instance()) manager->WeaponActive(id).Forget();
    });
}

plat::Task<> LibraryEnemyIcon::Init(int libraryUID) {
    const auto entry = Row<ClientLibraryEnemyData>(libraryUID);
    // The entry's EnemyID is a key into the enemy group table, so the cell shows a group's
    // thumbnail and rarity.
    const auto group = entry ? Row<ClientEnemyGroupData>(entry->EnemyID) : MasterRef<ClientEnemyGroupData::Data>();
    if (!group) {
        plat::log::Error(fmt::format("LibraryEnemyIcon: no enemy group for picture-book id {}", libraryUID));
        co_return;
    }
    const plat::Ref<LibraryEnemyIcon> self(this);
    co_await SetSprite(EnemyFrame, ConstData::CommonIconAtlas, ConstData::UnitRarerityFrame(group->Rarerity));
    co_await SetSprite(EnemyIcon, ConstData::UnitIconAtlas, group->Thumbnail);
    if (!self) co_return;
    // The enemy Prefab makes just a frame and an icon; the attribute images stay unset and are not
    // used here.
    Enable({EnemyIcon});
    EnemyID = group->GroupID;
    const int id = EnemyID;
    _Button->Clicked().AddListener([id] {
        if (auto manager = LibraryManager::Instance()) manager->EnemyActive(id).Forget();
    });
}

plat::Template LibraryUnitIcon::Prefab() {
    return {std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                // The frame has to come first in the list, because Make leaves just the first
                // image switched on.
                Make<LibraryUnitIcon>(root, {&LibraryUnitIcon::UnitFrame, &LibraryUnitIcon::UnitIcon,
                                             &LibraryUnitIcon::AttributeFrame, &LibraryUnitIcon::AttributeIcon});
            }};
}

plat::Template LibraryWeaponIcon::Prefab() {
    return {std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                Make<LibraryWeaponIcon>(root, {&LibraryWeaponIcon::WeaponFrameImage, &LibraryWeaponIcon::WeaponImage});
            }};
}

plat::Template LibraryEnemyIcon::Prefab() {
    return {std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                Make<LibraryEnemyIcon>(root, {&LibraryEnemyIcon::EnemyFrame, &LibraryEnemyIcon::EnemyIcon});
            }};
}
