/*
 * Builds the picture book's three lists and drives the large image beside each. The first OnEnable
 * starts Build, which fills units, weapons and enemies one after another through the shared
 * BuildList. The collected flags come from UserManager, the rows from the master tables and the
 * cells from a loaded template. When a list is done, its first collected entry goes through the
 * same UnitActive, WeaponActive or EnemyActive call that a tap on a cell makes.
 */
#include "home/LibraryManager.h"

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "data/master/ClientEnemyGroupData.h"
#include "data/master/ClientLibraryEnemyData.h"
#include "data/master/ClientLibraryUnitData.h"
#include "data/master/ClientLibraryWeaponData.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ClientWeaponData.h"
#include "data/master/ConstData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/AtlasManager.h"
#include "home/LibraryIcon.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

namespace {

// Gives null on failure instead of throwing, so a caller can keep the picture it already shows.
// The names are taken by value and so stay alive while the load is suspended.
plat::Task<std::shared_ptr<plat::Sprite>> Sprite(std::string atlas, std::string sprite) {
    try {
        auto get = AtlasManager::Get(atlas, sprite);
        co_return co_await get;
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("LibraryManager: no sprite {} in {} ({})", sprite, atlas, e.what()));
        co_return nullptr;
    }
}

plat::Task<std::shared_ptr<plat::Template>> LoadCell(std::string_view name) {
    auto loader = AssetLoader::Instance();
    if (!loader) co_return nullptr;
    try {
        auto load = loader->Load<plat::Template>(std::string(name));
        co_return co_await load;
    } catch (const std::exception&) {
        co_return nullptr;  // the loader has logged it
    }
}

// Counts down, so the indices still to visit stay valid even if a destroyed child leaves the list
// at once.
void Clear(const plat::Ref<plat::Transform>& content) {
    if (!content) return;
    for (int i = content->ChildCount() - 1; i >= 0; --i) plat::Destroy(content->GetChild(i)->GetGameObject());
}

// One list: a cell per flag, the collected ones filled in order, then the first collected entry
// in the large image. Id maps a picture-book row to the id its cell and large image take.
template <class Cell, class Table, class Id>
plat::Task<> BuildList(std::vector<bool> flags, plat::Ref<plat::Transform> content, Id id,
                       plat::Ref<LibraryManager> self, plat::Task<> (LibraryManager::*active)(int)) {
    // The flags were copied into this coroutine, so a change to the player's data during the loads
    // doesn't alter the list being built.
    auto cell = co_await LoadCell(Cell::kTemplate);
    const auto table = Table::Instance();
    plat::log::Info(fmt::format("LibraryCount: {} {}", flags.size(), table ? table->list.size() : 0));
    // Leaves before Clear, so a failed template load keeps the cells already there.
    if (!cell || !table) co_return;
    Clear(content);
    int first = -1;
    // Flag i belongs to picture-book id i + 1. Flags {false, true, true} place three cells: the
    // first stays blank, the others are filled from rows 2 and 3, and first ends as 1, which sends
    // row 2 to the large image.
    for (std::size_t i = 0; i < flags.size(); ++i) {
        // The wait for the previous cell's Init may have outlived the list, so the content is
        // checked again on each pass.
        if (!content) co_return;
        auto placed = plat::Instantiate(*cell, content)->template GetComponent<Cell>();
        if (!flags[i]) continue;
        const auto row = table->Find(static_cast<int>(i) + 1);
        if (!row) {
            plat::log::Error(fmt::format("{}: no picture-book row {}", Cell::kTemplate, i + 1));
            continue;
        }
        // Set only once the row is known to exist, so the lookup of first + 1 after the loop finds
        // it again.
        if (first < 0) first = static_cast<int>(i);
        auto init = placed->Init(static_cast<int>(i) + 1);
        co_await init;
    }
    // Nothing collected leaves the large image as it is.
    if (first < 0 || !self) co_return;
    const auto row = table->Find(first + 1);
    auto show = ((*self).*active)(id(*row));
    co_await show;
}

}  // namespace

void LibraryManager::OnEnable() {
    if (built_) return;
    // Set before Build starts, so hiding and showing the book during the loads doesn't start a
    // second build.
    built_ = true;
    Build().Forget();
}

// The lists load in turn, each waiting for the one before it to finish its cells and large image.
plat::Task<> LibraryManager::Build() {
    auto units = UnitInit();
    co_await units;
    auto weapons = WeaponInit();
    co_await weapons;
    auto enemies = EnemyInit();
    co_await enemies;
}

plat::Task<> LibraryManager::UnitInit() {
    auto id = [](const ClientLibraryUnitData::Data& row) { return row.UnitID; };
    auto build = BuildList<LibraryUnitIcon, ClientLibraryUnitData>(
        UserManager::LibraryUnit, UnitContent, id, plat::Ref<LibraryManager>(this), &LibraryManager::UnitActive);
    co_await build;
}

plat::Task<> LibraryManager::WeaponInit() {
    auto id = [](const ClientLibraryWeaponData::Data& row) { return row.WeaponID; };
    auto build = BuildList<LibraryWeaponIcon, ClientLibraryWeaponData>(
        UserManager::LibraryWeapon, WeaponContent, id, plat::Ref<LibraryManager>(this), &LibraryManager::WeaponActive);
    co_await build;
}

plat::Task<> LibraryManager::EnemyInit() {
    auto id = [](const ClientLibraryEnemyData::Data& row) { return row.EnemyID; };
    auto build = BuildList<LibraryEnemyIcon, ClientLibraryEnemyData>(
        UserManager::LibraryEnemy, EnemyContent, id, plat::Ref<LibraryManager>(this), &LibraryManager::EnemyActive);
    co_await build;
}

plat::Task<> LibraryManager::UnitActive(int unitID) {
    const auto table = ClientUnitData::Instance();
    const auto unit = table ? table->Find(unitID) : MasterRef<ClientUnitData::Data>();
    if (!unit) co_return;
    // Copied before the load, so nothing after the wait has to read this manager's members.
    const plat::Ref<plat::Image> image = UnitActiveImage;
    auto sprite = co_await Sprite(unit->Atlas, unit->Standing);
    if (image && sprite) image->SetSprite(sprite);
}

plat::Task<> LibraryManager::WeaponActive(int weaponID) {
    const auto table = ClientWeaponData::Instance();
    const auto weapon = table ? table->Find(weaponID) : MasterRef<ClientWeaponData::Data>();
    // An unknown id changes nothing; the last weapon stays in the large image.
    if (!weapon) co_return;
    const plat::Ref<plat::Image> image = WeaponActiveImage;
    auto sprite = co_await Sprite(std::string(ConstData::WeaponIconAtlas), weapon->Thumbnail);
    if (image && sprite) image->SetSprite(sprite);
}

plat::Task<> LibraryManager::EnemyActive(int EnemyID) {
    const auto table = ClientEnemyGroupData::Instance();
    const auto group = table ? table->Find(EnemyID) : MasterRef<ClientEnemyGroupData::Data>();
    if (!group) co_return;
    const plat::Ref<plat::Image> image = EnemyActiveImage;
    auto sprite = co_await Sprite(std::string(ConstData::UnitIconAtlas), group->Thumbnail);
    if (!image) co_return;
    if (sprite) image->SetSprite(sprite);
    // Unlike the unit and weapon images, this one is also switched on here, even when no new
    // sprite arrived.
    image->SetEnabled(true);
}

void PictureBookListSelect::Show(const plat::Ref<plat::GameObject>& list) {
    // Compares each list with the chosen one, so showing one hides the other two; a list that
    // isn't set is skipped.
    for (const auto& each : {CharacterList, WeaponList, EnemyList})
        if (each) each->SetActive(each == list);
}
