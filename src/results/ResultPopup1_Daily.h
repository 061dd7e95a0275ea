#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattlePopups.h"
#include "data/master/ClientStageDropItemData.h"
#include "data/player/DailyQuestData.h"
#include "data/player/UnitData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ui/Slider.h"
#include "results/ResultScreen.h"

// The screen after a won event quest ("ResultPopup_Daily"): the main result's presentation without weapon
// storage, world or quest openings and the host buff; the first-clear box also for category "Aw"; at the end
// it uses one play of the quest's category and offers Rematch only while plays remain.
class ResultPopup1_Daily : public DailyResultPopupBase, public ResultScreen {
  public:
    struct Slot {
        plat::Ref<plat::Image> Frame, Image, AttributeFrame, Attribute;
        plat::Ref<plat::Text> Level, Exp;
        plat::Ref<plat::Slider> Slider;
    };
    std::array<Slot, 3> Slots;
    plat::Ref<plat::Image> OverlayImage, TresureBoxImage, ItemImage, ItemGetImage;
    plat::Ref<plat::Text> RareExpText, RareMoneyText;
    plat::Ref<plat::GameObject> FirstDropBox, DropBox, RareDropBox;
    plat::Ref<plat::GameObject> RareExpMark, RareExpFrame, RareMoneyMark, RareMoneyFrame;
    std::shared_ptr<DailyQuestEndRes> Res;
    // The rows the item presentation cycled through, last run.
    std::vector<ClientStageDropItemData::Data> drops;

    plat::Task<> Init(std::shared_ptr<DailyQuestEndRes> res, int stageID) override;

    // The rewards into the player state, in the screen's order. Only stackable items are stored from a drop:
    // a dropped weapon is shown, not kept.
    static void WriteUnits(const DailyQuestEndRes& res);
    static void WriteDrop(const DailyQuestEndRes& res);
    static void WriteProgress(const DailyQuestEndRes& res, bool firstClear,
                              const std::shared_ptr<DailyQuestData>& held);
    static void WriteRank(const DailyQuestEndRes& res);

    static plat::Template Prefab();

  protected:
    plat::Component& Screen() override { return *this; }
    std::int32_t AddMoney() const override { return Res ? Res->AddMoney : 0; }
    bool CountsNoMoney() const override { return false; }
    bool HidesOnOk() const override { return false; }
    plat::Task<bool> StartAgain(std::int32_t stageID) override;

  private:
    // The quest's category as the screen reads it once. A missing quest row leaves it unknown (no play is
    // taken, no Rematch); a missing category row keeps the quest row's id, so the play is still taken.
    struct Category {
        int id = 0;
        std::string code;
        bool found = false;
    };
    static Category CategoryOf(int questID);

    plat::Task<> Present(int stageID, bool fixedReward);
    // The slots and their bars' starting rows; the bars run later, after the rare exp banner.
    plat::Task<> PresentSlots();
    plat::Task<> PresentExpBars();
    plat::Task<> PresentFirstClear(int stageID);
    // The drop box opens and the candidates cycle; then, after the drop is stored, the dropped thing.
    plat::Task<> PresentDropCycle(int stageID, const DailyQuestData& held);
    plat::Task<> PresentDropGot();
    plat::Task<> PresentRare();
    std::shared_ptr<plat::Sprite> openBox_;
    // The slots' units before (as held) and after the battle, by slot.
    std::array<std::shared_ptr<UnitData>, 3> before_, after_;
};
