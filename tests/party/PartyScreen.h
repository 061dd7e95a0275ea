/*
 * Opens the home scene for the party tests and gives them short ways to read and touch the party
 * pages. Derived fixtures prepare data or server replies in BeforeOpen, which runs after the
 * sample items are in place and before the scene is built. The reading helpers go through the
 * scene's hensei object, so they are usable only once the scene is open.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "party/HenseiManager.h"
#include "party/HenseiParty.h"
#include "party/HenseiUnitIcon.h"
#include "party/HenseiUnitList.h"
#include "party/HenseiWeaponIcon.h"
#include "party/HenseiWeaponList.h"
#include "party/PartyWidgets.h"
#include "platform/input/TapGesture.h"
#include "tests/support/home/HomeFixture.h"

// The home scene opened on the fixture player, with what the party pages show.
class PartyScreen : public HomeFixture {
  protected:
    void SetUp() override {
        HomeFixture::SetUp();
        SampleItems();
        // This is the last moment before the scene loads. Work that must be seen while it opens
        // belongs in an override of this hook, since code after SetUp would come too late.
        BeforeOpen();
        OpenHome();
    }
    virtual void BeforeOpen() {}

    // The serial numbers of the cells in sibling order, shown or not.
    template <class Cell>
    static std::vector<std::int64_t> Order(const plat::Ref<plat::Transform>& content) {
        // Hidden cells count too, so a filter does not disturb a check of the sort order. Children
        // without the cell component are skipped, and a cell type other than the unit icon is read
        // as a weapon icon.
        std::vector<std::int64_t> sns;
        for (int i = 0; i < content->ChildCount(); ++i) {
            auto cell = content->GetChild(i)->GetGameObject()->GetComponent<Cell>();
            if (!cell) continue;
            if constexpr (std::is_same_v<Cell, HenseiUnitIcon>)
                sns.push_back(cell->_Unit->UnitSN);
            else
                sns.push_back(cell->_Weapon->WeaponSN);
        }
        return sns;
    }
    std::vector<std::int64_t> UnitOrder() const { return Order<HenseiUnitIcon>(hensei->_UnitContent); }
    std::vector<std::int64_t> WeaponOrder() const { return Order<HenseiWeaponIcon>(hensei->_WeaponContent); }

    // The serial numbers of the shown cells, in sibling order.
    template <class Map>
    static std::vector<std::int64_t> ShownOf(const Map& map, const plat::Ref<plat::Transform>& content) {
        std::vector<std::int64_t> shown;
        for (int i = 0; i < content->ChildCount(); ++i) {
            auto object = content->GetChild(i)->GetGameObject();
            // The test is the cell's own active flag, not that of its parents, so the result is
            // the same while the page around it is hidden. A child that is missing from the map
            // adds nothing.
            if (!object->ActiveSelf()) continue;
            for (const auto& [sn, cell] : map)
                if (cell && cell->GetGameObject() == object) shown.push_back(sn);
        }
        return shown;
    }
    std::vector<std::int64_t> ShownUnits() const { return ShownOf(hensei->unitDic, hensei->_UnitContent); }
    std::vector<std::int64_t> ShownWeapons() const { return ShownOf(hensei->weaponDic, hensei->_WeaponContent); }

    // The slot counts from 0 and is not range checked.
    plat::Ref<HenseiParty> View(int slot) const { return hensei->_PartyList[slot]; }
    std::vector<bool> ViewsShown() const {
        std::vector<bool> shown;
        for (int i = 0; i < 3; ++i) shown.push_back(View(i)->GetGameObject()->ActiveSelf());
        return shown;
    }
    // The serial number must have a cell, because the result of find is used without a check. The
    // boss weapon 23, for one, has no cell in the weapon list.
    plat::Ref<HenseiUnitIcon> UnitCell(std::int64_t sn) const { return hensei->unitDic.find(sn)->second; }
    plat::Ref<HenseiWeaponIcon> WeaponCell(std::int64_t sn) const { return hensei->weaponDic.find(sn)->second; }

    static bool Tap(const plat::Ref<plat::TapGesture>& gesture) { return gesture->Recognize({10, 10}); }
    // Compares the whole line, while LoggedCount looks for a part of it. The cast is there because
    // Lines() cannot be called on a const fixture.
    bool Logged(const std::string& line) const {
        for (const auto& [level, text] : const_cast<PartyScreen*>(this)->Lines())
            if (text == line) return true;
        return false;
    }
    int LoggedCount(const std::string& part) {
        int n = 0;
        // A line counts once, however often it contains the text.
        for (const auto& [level, text] : Lines()) n += text.find(part) != std::string::npos;
        return n;
    }
};
