#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "data/player/UnitData.h"
#include "data/player/WeaponData.h"
#include "foundation/SingletonManager.h"
#include "net/InsertionOrderedMap.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/PageNeighbours.h"

class HenseiCatalogUnitIcon;
class HenseiCatalogWeaponIcon;
class HenseiParty;
class HenseiUnitIcon;
class HenseiUnitList;
class HenseiWeaponIcon;
class HenseiWeaponList;

// The party-formation pages of the home scene: one view per party (the current one shown), the party
// dropdown, the unit and weapon lists of the pick pages and the picks that change the current party and
// send it. Other screens reach it through Instance(): they add gained units and weapons, switch the party
// and mark cells through unitDic.
class HenseiManager : public SingletonManager<HenseiManager>, public IHenseiManager {
  public:
    static constexpr std::string_view kRankHelpPopup = "PlayerRank_Help_Popup";
    static constexpr std::string_view kSortLevel = "Scene/Hensei/Sort_Level_On";
    static constexpr std::string_view kSortRarity = "Scene/Hensei/Sort_Rarity_On";
    static constexpr std::string_view kSortRarityDown = "Scene/Hensei/Sort_Rarity_On_2";
    static constexpr std::string_view kSortRarityUp = "Scene/Hensei/Sort_Rarity_On_1";
    static constexpr int kVoiceSlot = 41;

    plat::Ref<plat::Transform> _UnitContent, _WeaponContent;
    std::shared_ptr<plat::Template> _UnitIconObj, _WeaponIconObj;
    plat::Ref<plat::Dropdown> _DropDown;
    plat::Ref<plat::Button> _ChangeNameButton;
    std::vector<plat::Ref<HenseiParty>> _PartyList;  // index = party slot
    // By serial number, in registration order; the first cell of a serial number stays.
    InsertionOrderedMap<std::int64_t, plat::Ref<HenseiUnitIcon>> unitDic;
    InsertionOrderedMap<std::int64_t, plat::Ref<HenseiWeaponIcon>> weaponDic;
    plat::Ref<::HenseiUnitList> HenseiUnitList;
    plat::Ref<::HenseiWeaponList> HenseiWeaponList;
    plat::Ref<plat::Text> RankValue1, RankValue2;
    plat::Ref<plat::Image> UnitMask, WeaponMask;
    plat::Ref<plat::GameObject> WeaponRemove;
    plat::Ref<plat::Image> HenseiSortImage, HenseiWeaponSortImage;
    bool isPlayingVoice = false;
    // Older pending-pick state; cleared on a party switch and by the list tabs.
    bool IsUnitSelect = false, IsWeaponSelect = false, IsSelect = false;
    std::int32_t selectType = 0, weaponSelectType = 0;
    std::int64_t tUnitSN = 0, tWeaponSN = 0;
    // The weapon picked in the list, waiting for the change button; 0 for none.
    std::int64_t _weaponSN = 0;
    // The unit the catalog shows; reinforcement and awakening act on it.
    std::shared_ptr<UnitData> CatalogUnitData;

    // The unit catalog: icons by serial number in registration order, the detail panel and its buttons.
    plat::Ref<plat::GameObject> _UnitCatalog;
    plat::Ref<plat::Transform> _UnitCatalogContent;
    InsertionOrderedMap<std::int64_t, plat::Ref<HenseiCatalogUnitIcon>> unitIconDic;
    InsertionOrderedMap<std::int64_t, std::shared_ptr<UnitData>> CatalogUnitDic;
    plat::Ref<plat::Image> CatalogUnitSortImage;
    plat::Ref<plat::Button> CatalogUnitFilterButton, CatalogUnitCategoryButton, CatalogUnitLevelButton,
        CatalogUnitAwakeButton;
    plat::Ref<plat::Image> CatalogUnitImage, CatalogUnitRarerityImage, CatalogUnitAttributeImage;
    plat::Ref<plat::Text> CatalogUnitNameText, CatalogUnitLevelText, CatalogUnitExpText, CatalogUnitHpText,
        CatalogUnitAttackText, CatalogUnitSpeedText, CatalogUnitAwakeningText, CatalogUnitAwakeningNumText,
        CatalogUnitRecoverText, CatalogUnitSkillNameText, CatalogUnitSkillDescText, CatalogUnitSkillCostText;
    plat::Ref<plat::Slider> CatalogUnitExpSlider;

    // The weapon catalog: icons in the order added, the detail panel.
    plat::Ref<plat::Transform> _WeaponCatalogContent;
    std::vector<plat::Ref<HenseiCatalogWeaponIcon>> weaponCatalogList;
    std::shared_ptr<plat::Template> WeaponCatalogIconObj;
    std::shared_ptr<WeaponData> CatalogWeaponData;
    plat::Ref<plat::Image> CatalogWeaponSortImage, CatalogWeaponImage, CatalogWeaponRarerityImage;
    plat::Ref<plat::Button> CatalogWeaponReinforce;
    plat::Ref<plat::Text> CatalogWeaponNameText, CatalogWeaponLevelText, CatalogWeaponHpText, CatalogWeaponAttackText,
        CatalogWeaponDefenceText, CatalogWeaponSpeedText, CatalogWeaponAbilityText, CatalogWeaponDescText;

    // The awakening-ticket counters.
    plat::Ref<plat::Text> RTicket, SRTicket, SSRTicket;

    // The growth effects: templates loaded by Init and released with the manager.
    std::shared_ptr<plat::Template> ambEnhancementGo, ambLevelUpGo, ambAwakeningGo, ambMaxLevelUpGo;
    plat::Ref<plat::GameObject> enhancementGo, levelUpGo;
    plat::Ref<plat::ParticleSystem> enhancement, levelUp, awakening, maxLevelUp;

    // The shell's seam.
    plat::Task<> Init() override;
    void PlayerRankBonus() override;
    plat::Task<> UnitCatalog() override;
    plat::Task<> HenseiUnitListView(int no, bool isToggle) override;
    plat::Task<> HenseiWeaponListView(int no, bool isToggle) override;

    // The unit catalog: rebuilt at each switch to its page.
    plat::Task<> UnitCatalogAdd(std::shared_ptr<UnitData> unit);
    plat::Task<> UnitCatalogSet(std::shared_ptr<UnitData> unit);
    void CatalogUnitSort(const plat::Ref<plat::Image>& img);
    void SortCatalogUnits(bool byLevel);
    // The weapon catalog: built once by Init, then grown by WeaponCatalogAdd.
    plat::Task<> WeaponCatalog();
    plat::Task<> WeaponCatalogAdd(std::shared_ptr<WeaponData> weapon);
    plat::Task<> WeaponCatalogSet(std::shared_ptr<WeaponData> weapon);
    void WeaponCatalogHide(bool isHide);
    void CatalogWeaponSort(const plat::Ref<plat::Image>& img);
    void SortCatalogWeapons(bool descending);
    // Weapons have no growth: the reinforcement popup opens empty with its close button.
    void WeaponCatalogReinforce();
    void TicketCountRefresh();

    // Unit growth on the catalog's unit. The handlers start their work and return at once.
    void UnitCatalogReinforce();
    void UnitCatalogReinforce(std::int64_t unitSN, InsertionOrderedMap<std::int64_t, std::int32_t> dic);
    plat::Task<> UnitCatalogReinforceStep(std::int64_t unitSN, InsertionOrderedMap<std::int64_t, std::int32_t> dic);
    plat::Task<> UnitCatalogExpUp(std::shared_ptr<UnitData> unit);
    void UnitCatalogAwakening();
    void UnitCatalogAwakening(std::int64_t unitSN, std::function<void()> action);
    plat::Task<> UnitCatalogAwakeningStep(std::int64_t unitSN, std::function<void()> action);
    void TicketExchange();
    plat::Task<> UnitList();
    plat::Task<> WeaponList();
    plat::Task<> PartyList();
    void DropdownValueChange(const plat::Ref<plat::Dropdown>& change);
    // Shows party slot no; the caller has saved the slot.
    void PartyChange(int no);
    void HideSelectPartyForUnitList();
    void HideSelectPartyForWeaponList();
    // A new cell at the end of the list, neither sorted nor hidden.
    plat::Task<> UnitAdd(std::shared_ptr<UnitData> unit);
    plat::Task<> WeaponAdd(std::shared_ptr<WeaponData> weapon);
    plat::Task<> PlayeRankHelpPopup();
    // One random voice of the catalog's unit at a time.
    plat::Task<> OnVoiceButton();

    // Picks: the slot is written and the view redrawn before the party is sent.
    plat::Task<> HenseiUnitSelect(std::int64_t unitSN);
    plat::Task<> TutorialHenseiUnitSelect(std::int64_t unitSN);
    // type 1 puts the unit into slot targetNo (0-based) of the current party; any other gives it back.
    plat::Task<> UnitChange(int type, std::int64_t unitSN, int targetNo);
    plat::Task<> HenseiWeaponSelect_2(plat::Ref<HenseiWeaponIcon> hwicon);
    plat::Task<> HenseiWeaponChange(std::int64_t weaponSN);
    plat::Task<> WeaponChange(int type, std::int64_t weaponSN, int targetNo);
    plat::Task<> RemoveWeapon();
    plat::Task<> HenseiWeaponRemove();
    // The two orders of each list, toggled and saved on the device.
    void HenseiUnitSort(const plat::Ref<plat::Image>& img);
    void HenseiWeapontSort(const plat::Ref<plat::Image>& img);
    // Puts the children of the manager's own object in name order; both arguments are ignored.
    void WeaponSorting(int type, bool isAsc);

    // The icon orders: each cell moved to the last sibling place in a stable order.
    void SortUnits(bool byLevel);
    void SortWeapons(bool descending);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    // A picked unit into the selected slot, the slot's unit back to the list; without a selected slot the
    // unit's detail instead, and false.
    plat::Task<bool> PutIntoSelectedSlot(std::int64_t unitSN);
    plat::Ref<HenseiParty> CurrentView() const;
    plat::Task<> LoadGrowthEffects();
    plat::Task<> OpenReinforce();
    plat::Task<> OpenAwakening();
    plat::Task<> OpenTicketExchange();
    bool catalogButtonsWired_ = false;
    static void SetBadge(const plat::Ref<plat::Image>& image, std::string_view path);
};
