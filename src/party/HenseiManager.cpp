/*
 * Runs the party-formation pages: it builds the unit and weapon lists, fills the party views and
 * dropdown, switches parties, sorts the cells and plays unit voices. Init builds everything in
 * sequence and connects the listeners last. UserManager::PartySelectSlot is the shared state
 * behind a party switch: DropdownValueChange saves it first, then PartyChange shows the matching
 * view and hides the cells of units and weapons already in that party. Sorting changes only the
 * sibling order of the cells, so the maps keep their registration order.
 */
#include "party/HenseiManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <string>
#include <tuple>
#include <typeinfo>

#include "data/master/ClientPlayerExpData.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ClientWeaponData.h"
#include "data/player/PartyData.h"
#include "data/player/PlayerData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "data/player/WeaponData.h"
#include "foundation/AssetLoader.h"
#include "foundation/ScopeGuard.h"
#include "foundation/SoundManager.h"
#include "foundation/TweenExt.h"
#include "party/HenseiParty.h"
#include "party/HenseiUnitIcon.h"
#include "party/HenseiUnitList.h"
#include "party/HenseiWeaponIcon.h"
#include "party/HenseiWeaponList.h"
#include "party/UnitStatus.h"
#include "platform/assets/Resources.h"
#include "platform/async/Delay.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/TypeName.h"
#include "platform/format/Format.h"
#include "platform/log/Log.h"
#include "platform/nav/PopupManager.h"
#include "platform/nav/UIPopup.h"
#include "platform/random/Random.h"
#include "platform/tween/Tweens.h"
#include "shell/HomeManager.h"
#include "shell/Neighbour.h"

namespace {

// OnVoiceButton draws an index with the literal bounds 0 and 8, so a change in the number of names
// needs a change there too.
constexpr std::string_view kVoices[] = {"VoAppear", "VoDead",   "VoWin",          "VoLose",
                                        "VoAttack", "VoDamage", "VoCriticalWait", "VoCritical"};

// Moves each cell, in the stable order of less over the map's registration order, to the last sibling place.
template <class Map, class Less>
void Reorder(const Map& map, Less less) {
    // Sorts a copy: the map keeps its registration order, which decides ties again at the next
    // sort.
    std::vector<typename Map::value_type> cells(map.begin(), map.end());
    std::stable_sort(cells.begin(), cells.end(),
                     [&](const auto& a, const auto& b) { return less(a.second, b.second); });
    // Moving every cell to the end in turn leaves them in sorted order. With children A B C and
    // the sorted order B C A, the moves give A C B, then A B C, then B C A. Empty references are
    // passed over.
    for (const auto& [sn, cell] : cells)
        if (cell) cell->GetTransform()->SetAsLastSibling();
}

}  // namespace

void HenseiManager::Start() {
    Neighbour<IHenseiManager>::Register(plat::Ref<HenseiManager>(this));
}

void HenseiManager::OnDestroy() {
    Neighbour<IHenseiManager>::Unregister(this);
    if (auto loader = AssetLoader::Instance()) {
        // The list holds the addresses of the members, and a template that was not loaded is
        // skipped.
        for (auto* held : {&ambEnhancementGo, &ambLevelUpGo, &ambAwakeningGo, &ambMaxLevelUpGo, &WeaponCatalogIconObj})
            if (*held) loader->Release(*held);
    }
    ambEnhancementGo = ambLevelUpGo = ambAwakeningGo = ambMaxLevelUpGo = WeaponCatalogIconObj = nullptr;
    Dispose();
}

// The steps run one after another. An exception in one of them ends the whole sequence, so later
// steps and the listeners at the end are left out; it is logged here and does not reach the
// caller.
plat::Task<> HenseiManager::Init() {
    try {
        // Both lists come before PartyList, which ends by hiding the cells of the selected party
        // and so needs those cells to exist.
        auto units = UnitList();
        co_await units;
        auto weapons = WeaponList();
        co_await weapons;
        auto parties = PartyList();
        co_await parties;
        auto unitCatalog = UnitCatalog();
        co_await unitCatalog;
        auto weaponCatalog = WeaponCatalog();
        co_await weaponCatalog;
        auto effects = LoadGrowthEffects();
        co_await effects;
        if (_ChangeNameButton) {
            _ChangeNameButton->Clicked().AddListener([] {
                if (auto popup = plat::PopupManager::GetPopup("PartyNameChange"))
                    popup->Show();
                else
                    plat::log::Error("HenseiManager: no popup \"PartyNameChange\"");
            });
        }
        if (_DropDown) {
            // The listener holds a reference and tests it at each event instead of relying on a
            // bare this.
            plat::Ref<HenseiManager> self(this);
            _DropDown->ValueChanged().AddListener([self](int) {
                if (self) self->DropdownValueChange(self->_DropDown);
            });
        }
    } catch (const std::exception& e) {
        plat::log::Info(fmt::format("HenseiManager.Init: {} ({})", e.what(), plat::TypeName(typeid(e))));
    }
}

plat::Task<> HenseiManager::HenseiUnitListView(int no, bool isToggle) {
    if (!HenseiUnitList) co_return;
    auto view = HenseiUnitList->View(no, isToggle);
    co_await view;
}

plat::Task<> HenseiManager::HenseiWeaponListView(int no, bool isToggle) {
    if (!HenseiWeaponList) co_return;
    auto view = HenseiWeaponList->View(no, isToggle);
    co_await view;
}

plat::Task<> HenseiManager::UnitList() {
    unitDic.clear();
    for (const auto& unit : UserManager::Units) {
        auto add = UnitAdd(unit);
        co_await add;
    }
    // Mode 1 puts rarity first and any other value puts level first, so a saved value outside 1
    // and 2 still gives a defined order.
    const bool byLevel = UserManager::HenseiUnitSort != 1;
    SetBadge(HenseiSortImage, byLevel ? kSortLevel : kSortRarity);
    SortUnits(byLevel);
}

plat::Task<> HenseiManager::WeaponList() {
    weaponDic.clear();
    const auto weapons = ClientWeaponData::Instance();
    for (const auto& weapon : UserManager::Weapons) {
        // Boss weapons get no cell in this list.
        if (weapons->Find(weapon->WeaponID)->IsBoss) continue;
        auto add = WeaponAdd(weapon);
        co_await add;
    }
    // By rarity alone, whatever the saved order.
    Reorder(weaponDic, [](const plat::Ref<HenseiWeaponIcon>& a, const plat::Ref<HenseiWeaponIcon>& b) {
        return a && b && a->weaponData && b->weaponData && a->weaponData->Rarerity > b->weaponData->Rarerity;
    });
}

plat::Task<> HenseiManager::UnitAdd(std::shared_ptr<UnitData> unit) {
    auto loader = AssetLoader::Instance();
    // The first call loads the template and keeps it in the member; later cells are instantiated
    // from the same one.
    if (!_UnitIconObj) {
        auto load = loader->Load<plat::Template>(std::string(HenseiUnitIcon::kTemplate));
        _UnitIconObj = co_await load;
    }
    auto icon = plat::Instantiate(*_UnitIconObj, _UnitContent)->GetComponent<HenseiUnitIcon>();
    auto init = icon->Init(std::move(unit));
    co_await init;
}

plat::Task<> HenseiManager::WeaponAdd(std::shared_ptr<WeaponData> weapon) {
    auto loader = AssetLoader::Instance();
    // Loaded once and reused, as in UnitAdd.
    if (!_WeaponIconObj) {
        auto load = loader->Load<plat::Template>(std::string(HenseiWeaponIcon::kTemplate));
        _WeaponIconObj = co_await load;
    }
    auto icon = plat::Instantiate(*_WeaponIconObj, _WeaponContent)->GetComponent<HenseiWeaponIcon>();
    auto init = icon->Init(std::move(weapon));
    co_await init;
}

plat::Task<> HenseiManager::PartyList() {
    if (_DropDown) _DropDown->ClearOptions();
    const auto count = UserManager::Parties.size();
    if (count > _PartyList.size())
        plat::log::Error(fmt::format("HenseiManager: {} parties for {} views", count, _PartyList.size()));
    // Stops at the shorter of the two lists. With 6 parties and 5 views, the error above is logged
    // and slots 0 to 4 are filled.
    for (std::size_t i = 0; i < count && i < _PartyList.size(); ++i) {
        auto init = _PartyList[i]->Init(UserManager::Parties[i]);
        co_await init;
        if (_DropDown) {
            auto& options = _DropDown->Options();
            // The option index must equal the party slot, because DropdownValueChange uses the
            // chosen index as the slot. The options were cleared above, so i normally equals their
            // count and the entry goes to the end; the min keeps the iterator in range if the list
            // is shorter.
            options.insert(options.begin() + static_cast<std::ptrdiff_t>(std::min(i, options.size())),
                           plat::OptionData{UserManager::Parties[i]->Name.value_or(std::string()), nullptr});
        }
    }
    if (_DropDown) {
        // Set without a notice, so that filling the dropdown does not run DropdownValueChange as
        // if the player had switched.
        _DropDown->SetValueWithoutNotify(UserManager::PartySelectSlot);
        _DropDown->RefreshShownValue();
    }
    HideSelectPartyForUnitList();
    HideSelectPartyForWeaponList();
    // Only turns the selected view on; turning the others off is the work of PartyChange.
    if (auto view = CurrentView()) view->GetGameObject()->SetActive(true);
}

void HenseiManager::DropdownValueChange(const plat::Ref<plat::Dropdown>& change) {
    IsUnitSelect = IsWeaponSelect = IsSelect = false;
    selectType = weaponSelectType = 0;
    tUnitSN = tWeaponSN = 0;
    // Must run before the slot is saved: CurrentView reads PartySelectSlot, which here still names
    // the party being left. Its toggles are cleared so that no slot stays marked in it.
    if (auto before = CurrentView()) {
        for (int k = HenseiParty::kSlots - 1; k >= 0; --k)
            if (before->Units[k].Toggle) before->Units[k].Toggle->SetIsOn(false);
    }
    const int value = change ? change->Value() : 0;
    // Saved before PartyChange, which takes the view from its argument but reads the saved slot
    // for hiding cells and for the dropdown.
    UserManager::ChangePartySlot(value);
    PartyChange(value);
    auto home = HomeManager::Instance();
    if (home && home->TempQuestPopup) home->TempQuestPopup->HenseiToDeckChange().Forget();
}

void HenseiManager::PartyChange(int no) {
    for (const auto& view : _PartyList)
        if (view) view->GetGameObject()->SetActive(false);
    HideSelectPartyForUnitList();
    HideSelectPartyForWeaponList();
    // All views are already off at this point, so a slot without a view is logged and leaves the
    // page with no party shown.
    if (no < 0 || no >= static_cast<int>(_PartyList.size()) || !_PartyList[no]) {
        plat::log::Error(fmt::format("HenseiManager: no party view for slot {}", no));
    } else {
        _PartyList[no]->GetGameObject()->SetActive(true);
    }
    // Without a notice: the slot is saved already, and a notice would switch the party a second time.
    if (_DropDown) {
        _DropDown->SetValueWithoutNotify(UserManager::PartySelectSlot);
        _DropDown->RefreshShownValue();
    }
}

void HenseiManager::HideSelectPartyForUnitList() {
    const auto slot = UserManager::PartySelectSlot;
    // The slot is checked against the number of parties here, whereas CurrentView checks it
    // against the number of views.
    if (slot < 0 || slot >= static_cast<int>(UserManager::Parties.size())) {
        plat::log::Error(fmt::format("HenseiManager: no party in slot {}", slot));
        return;
    }
    const auto& party = *UserManager::Parties[slot];
    for (auto& [sn, icon] : unitDic) {
        if (!icon) continue;
        // Sets the state both ways, so the units of the party just left appear again. With units
        // 7, 8 and 9 in the party, cell 8 is turned off and cell 12 is turned on.
        icon->GetGameObject()->SetActive(!(sn == party.Unit1 || sn == party.Unit2 || sn == party.Unit3));
    }
}

void HenseiManager::HideSelectPartyForWeaponList() {
    const auto slot = UserManager::PartySelectSlot;
    // Returns without a message: PartyList and PartyChange call the unit version first, and that
    // one has logged the bad slot.
    if (slot < 0 || slot >= static_cast<int>(UserManager::Parties.size())) return;
    const auto& party = *UserManager::Parties[slot];
    for (auto& [sn, icon] : weaponDic) {
        if (!icon) continue;
        icon->GetGameObject()->SetActive(!(sn == party.Weapon1 || sn == party.Weapon2 || sn == party.Weapon3));
    }
}

void HenseiManager::PlayerRankBonus() {
    const auto& row = ClientPlayerExpData::Instance()->Find(UserManager::Player->Level);
    plat::log::Info(plat::format::Format("AttackRate : {0}, HpRate : {1}", row.AttackRate, row.HpRate));
    // The rates are fractions: 0.25 is shown as "25%".
    if (RankValue1) RankValue1->SetText(plat::format::G(row.AttackRate * 100) + "%");
    if (RankValue2) RankValue2->SetText(plat::format::G(row.HpRate * 100) + "%");
}

plat::Task<> HenseiManager::PlayeRankHelpPopup() {
    auto loader = AssetLoader::Instance();
    auto home = HomeManager::Instance();
    if (!loader || !home) co_return;
    auto load = loader->Load<plat::Template>(std::string(kRankHelpPopup));
    const auto prefab = co_await load;
    auto popup = plat::Instantiate(*prefab, home->_CanvasTransform);
    // The template stays loaded until the awaited scale to full size has ended, and is released
    // after it.
    auto open = TweenExt::GetAwaiter(plat::Tweens::Scale(popup->GetTransform(), 1.0f, 0.2f));
    co_await open;
    loader->Release(prefab);
}

plat::Task<> HenseiManager::OnVoiceButton() {
    if (isPlayingVoice) co_return;
    // Set before the first await, so a second tap while a voice is loading or playing returns at
    // the check above.
    isPlayingVoice = true;
    plat::Ref<HenseiManager> self(this);
    // Clears the flag on every way out, including the early returns and an exception from the
    // load. It goes through a tested reference because the manager may be gone by the time the
    // wait ends.
    ScopeGuard guard([self] {
        if (self) self->isPlayingVoice = false;
    });
    if (!CatalogUnitData) co_return;
    const auto row = ClientUnitData::Instance()->Find(CatalogUnitData->UnitID);
    const auto voice = kVoices[plat::Random::Range(0, 8)];
    auto loader = AssetLoader::Instance();
    auto load = loader->Load<plat::AudioClip>(fmt::format("Sound/{}/{}", row->Sound, voice));
    const auto clip = co_await load;
    auto sound = SoundManager::Instance();
    if (!sound) co_return;
    sound->SetClip(SoundManager::Table::SE, kVoiceSlot, clip);
    sound->PlaySE(kVoiceSlot);
    // Converts the clip's length to milliseconds and adds a margin of 25, so a length of 1.5 waits
    // 1525. The clip is given back only after that.
    auto wait = plat::Delay(static_cast<int>(clip->Length() * 1000) + 25);
    co_await wait;
    // Asked for again, since the sound manager may have gone away during the wait.
    if (auto still = SoundManager::Instance()) still->ReleaseClip(SoundManager::Table::SE, kVoiceSlot, clip);
}

void HenseiManager::HenseiUnitSort(const plat::Ref<plat::Image>& img) {
    // This is the mode being switched to, so the test is the reverse of the one in UnitList. From
    // saved mode 2, shown by level, a tap gives false, saves 1 and sorts by rarity; the next tap
    // saves 2 and returns to level.
    const bool byLevel = UserManager::HenseiUnitSort == 1;
    UserManager::SaveUnitSort(byLevel ? 2 : 1);
    SetBadge(img, byLevel ? kSortLevel : kSortRarity);
    SortUnits(byLevel);
}

void HenseiManager::HenseiWeapontSort(const plat::Ref<plat::Image>& img) {
    // Works like the unit button: saved mode 1 becomes 2 and descending, and any other value
    // becomes 1 and ascending.
    const bool descending = UserManager::HenseiWeaponSort == 1;
    UserManager::SaveWeaponSort(descending ? 2 : 1);
    SetBadge(img, descending ? kSortRarityDown : kSortRarityUp);
    SortWeapons(descending);
}

void HenseiManager::SortUnits(bool byLevel) {
    Reorder(unitDic, [byLevel](const plat::Ref<HenseiUnitIcon>& a, const plat::Ref<HenseiUnitIcon>& b) {
        if (!a || !b || !a->_Unit || !b->_Unit || !a->unitData || !b->unitData) return false;
        const auto key = [byLevel](const HenseiUnitIcon& i) {
            // Compared from left to right, highest first. By level, a unit of level 40 and rarity
            // 3 comes before one of level 30 and rarity 5. By rarity the first field is 0 for
            // both, so rarity decides and the second unit leads. UnitID settles what is left.
            return std::make_tuple(byLevel ? i._Unit->Level : 0, i.unitData->Rarerity, i._Unit->UnitID);
        };
        return key(*a) > key(*b);
    });
}

void HenseiManager::SortWeapons(bool descending) {
    Reorder(weaponDic, [descending](const plat::Ref<HenseiWeaponIcon>& a, const plat::Ref<HenseiWeaponIcon>& b) {
        if (!a || !b || !a->weaponData || !b->weaponData) return false;
        // Star counts only between weapons of equal rarity: (3, 2) ranks above (3, 1) but below
        // (4, 0).
        const auto ka = std::make_tuple(a->weaponData->Rarerity, a->weaponData->Star);
        const auto kb = std::make_tuple(b->weaponData->Rarerity, b->weaponData->Star);
        // The comparison is turned round instead of the finished list, so weapons with equal keys
        // stay in registration order in both directions.
        return descending ? ka > kb : ka < kb;
    });
}

void HenseiManager::SetBadge(const plat::Ref<plat::Image>& image, std::string_view path) {
    const auto sprite = plat::assets::Resources::Load<plat::Sprite>(path);
    if (!sprite) plat::log::Error(fmt::format("HenseiManager: no sprite \"{}\"", path));
    // A sprite that failed to load is still passed on, so the image does not keep the badge of the
    // former order.
    if (image) image->SetSprite(sprite);
}

plat::Ref<HenseiParty> HenseiManager::CurrentView() const {
    const int slot = UserManager::PartySelectSlot;
    // Gives an empty reference for a slot without a view; PartyList and DropdownValueChange test
    // the result before using it.
    if (slot < 0 || slot >= static_cast<int>(_PartyList.size())) return {};
    return _PartyList[slot];
}
