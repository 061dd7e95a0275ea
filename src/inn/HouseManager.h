#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/ClientHouseData_1.h"
#include "data/master/MasterRef.h"
#include "data/player/HouseData_1.h"
#include "foundation/SingletonManager.h"
#include "inn/HouseTrainingSlot.h"
#include "net/InnRecords.h"
#include "net/InsertionOrderedMap.h"
#include "platform/anim/Animation.h"
#include "platform/async/Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/ToggleGroup.h"
#include "shell/PageNeighbours.h"

class HouseFukidashi;
class HouseUnitIcon;

// A failed inn start: logged where it happened; the page change stays where it was.
class HouseStartError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The inn page: the building of the current level, the eight training slots, the rebuild, the rent and
// the host. Every visit settles the training with the server first.
class HouseManager : public SingletonManager<HouseManager>, public IHouseManager {
  public:
    static constexpr std::string_view kExpResultPopup = "House_EXP_ResultPopup";
    static constexpr std::string_view kLevelUpPopup = "House_Result_PopUp";
    static constexpr std::string_view kEffectPopup = "House_Efficacy_PopUp";
    static constexpr std::string_view kRentPopup = "House_RentReleas_PopUp";
    static constexpr std::string_view kHouseAtlas = "HouseAtlas";
    static constexpr std::string_view kStandingAtlas = "UnitStandingAtlas";
    static constexpr std::string_view kBuildCost = "ランク{0}で改築可能";
    static constexpr int kLevelUpVoice = 13;
    static constexpr int kPlaceVoice = 30;
    static constexpr float kPickerSeconds = 0.1f;

    // Page layout.
    plat::Ref<plat::Image> BackGroundImage;
    plat::Ref<plat::Button> BuildButton;
    plat::Ref<plat::GameObject> KaichikuTextOn, KaichikuTextOff;
    plat::Ref<plat::Text> BuildCost;
    plat::Ref<plat::Image> Badge;
    plat::Ref<plat::GameObject> RentButton, RentFilter;
    plat::Ref<plat::Text> RentRemainTime;
    plat::Ref<plat::Button> ResidentButton1, ResidentButton2, ResidentButton3, ResidentButton4;
    plat::Ref<plat::Button> RentButton1, RentButton2, RentButton3, RentButton4;
    plat::Ref<plat::Button> GoddessButton;
    plat::Ref<HouseFukidashi> fukidashi;
    std::vector<plat::Ref<HouseTrainingSlot>> TrainingSlot, TrainingRentSlot;
    plat::Ref<plat::GameObject> UnitList, UnitListContent;
    plat::Ref<plat::ScrollRect> UnitListScrollRect;
    plat::Ref<plat::Image> SortImage;
    // The page's own objects: the building area, the bubble ("Fukidashi") and the host ("Megami").
    plat::Ref<plat::Transform> _transform;
    plat::Ref<plat::GameObject> FukidashiObject, Megami;

    plat::Ref<plat::Text> _timecount;
    plat::Ref<plat::Button> ff;
    std::shared_ptr<HouseData_1> currentHouse_1;
    MasterRef<ClientHouseData_1::Data> currentHouseData_1, nextHouseData_1;
    plat::Ref<plat::GameObject> HouseObj;
    std::shared_ptr<TrainingCheckTime1Res> TrainingResult;
    bool IsRentFinish = false;

    // Picker.
    bool IsOpen = false;
    int currentSelectType = 1;
    int currentSelectNo = 0;
    InsertionOrderedMap<std::int64_t, plat::Ref<plat::GameObject>> unitDic;
    InsertionOrderedMap<std::int64_t, plat::Ref<HouseUnitIcon>> unitHouseDic;

    // The earlier room widgets' group and mask.
    plat::Ref<plat::ToggleGroup> TGroup;
    std::shared_ptr<plat::Sprite> CardBoardMaskSprite;

    // Host buff.
    plat::Ref<plat::Animation> _simpleAnimation;
    int OlbrinBuffSelectBuffID = 0;
    std::vector<plat::Ref<plat::GameObject>> HousePopupGoList;
    // The second selection road: nothing sets BuffUseType, so its purchase sends pay type 0.
    bool _buffTrigger = false;
    int _buffTypeNo = 0;
    int BuffUseType = 0;

    // Throws HouseStartError (logged) when the server gave no settlement, no inn or refused the buff state.
    plat::Task<> Init() override;
    plat::Task<> Refresh();
    plat::Task<> TrainigResult();
    plat::Task<> CurrentDetail();
    plat::Task<> LevelUp();
    plat::Task<> HouseEffectPopup();
    plat::Task<> RentPopup();
    void Goddess();

    // The second selection road, which nothing opens: its selection, confirmation and premium popups as
    // resources under the page, and the bubble's texts written a second way.
    static constexpr std::string_view kSecondSelect = "test/OlbrinBuffSelectPopup";
    static constexpr std::string_view kSecondConfirm = "test/OlbrinBuffPopup_Confirm";
    static constexpr std::string_view kSecondPremium = "OlbrinBuffPremiumPopup";
    plat::Task<> OlbrinBuffSelectPopup();
    plat::Task<> OlbrinBuffConfirmPopup(int selectBuffType);
    plat::Task<> OlbrinBuffPremiumPopup(int selectBuffType);
    void BuffTrigger(bool isActive) { _buffTrigger = isActive; }
    void BuffTypeNo(int no) { _buffTypeNo = no; }
    void Goddess_SpeechBox();

    plat::Task<> PopupUnitList(int type, int no);
    plat::Task<> PopupInit();
    void PopupRefresh();
    plat::Task<> Change(std::int64_t unitSN);
    plat::Task<> SlotRemove();
    void Close();
    void HouseUnitSort(const plat::Ref<plat::Image>& img);
    static void HenseiUnitOrganizationChange(std::int64_t unitSN, bool isOn);

    // A unit's serial number is in a resident or a rent slot.
    static bool InAnySlot(std::int64_t unitSN);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void ResolveBubble();
    void RebuildButton();
    void RentTime();
    void SortCells(bool byLevel);
    plat::Task<> ClosePicker();
    plat::Task<> OpenUnder(std::string_view address, bool rent);
    void DrawSlot(int type, int index);

    std::shared_ptr<plat::Template> _UnitIconObj;
};
