#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/master/ClientItemData.h"
#include "data/master/ClientStageDropItemData.h"
#include "data/master/MasterRef.h"
#include "data/player/MainQuestData.h"
#include "net/QuestRecords.h"
#include "platform/async/Task.h"
#include "platform/base/Vector3.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"
#include "results/DailyResultRules.h"
#include "results/ResultScreen.h"

// The steps of the screen after a won quest, one sequence for the main and the event result: the party's
// slots and experience, the boxes, the rare bonuses, the coins, the first-clear box, the drop, the rare item,
// the write-back in between and the rank-up. A screen runs its own set-up first, varies the steps below by
// its rules and arms its buttons after.
class QuestResultScreen : public ResultScreen {
  public:
    static constexpr std::string_view kOpenBox = "Scene/Result/DropBox_Open";

    struct Slot {
        plat::Ref<plat::Image> Frame, Image, AttributeFrame, Attribute;
        plat::Ref<plat::Text> Level, Exp;
        plat::Ref<plat::Slider> Slider;
    };
    std::array<Slot, 3> Slots;
    plat::Ref<plat::Image> OverlayImage, TresureBoxImage, ItemImage, ItemGetImage;
    plat::Ref<plat::Text> RareExpText, RareMoneyText;
    // Each box's own image is the closed box; the first-clear box holds the closed-box image and the
    // item image as its first two children, the rare box one level deeper.
    plat::Ref<plat::GameObject> FirstDropBox, DropBox, RareDropBox;
    plat::Ref<plat::GameObject> RareExpMark, RareExpFrame, RareMoneyMark, RareMoneyFrame;
    plat::Vector3 FirstDropPos, DropPos;
    // The rows the item presentation cycled through, last run.
    std::vector<ClientStageDropItemData::Data> drops;

    // The cycle list of a drop: the stage's rows still droppable, one weapon row at most, and the extra row.
    static std::vector<ClientStageDropItemData::Data> DropCycle(int stageID, const MainQuestData& held, int addMoney,
                                                                int dropItemID);
    static void WriteUnits(const RecordList<UnitData>& units);
    // Stores a dropped item of kinds 1, 3 and 11; answers the row of any other drop (a weapon, coins), none when
    // it was stored or has no row (logged).
    static MasterRef<ClientItemData::Data> StoreItemDrop(const QuestResultFields& res);
    // The first-clear item and the record's clear flag on a first clear, the first rare item, the coins.
    static void WriteRewards(const QuestResultFields& res, bool firstClear, bool* isClear);
    static void WriteRank(const SortieResultFields& res);

  protected:
    // What the screen's set-up decided for the steps.
    struct Plan {
        int stageID = 0;
        // The quest's record was not cleared when the screen opened.
        bool firstClear = false;
        // The record's drop counts and weapon flags; none: a drop is stored but not shown.
        std::optional<MainQuestData> held;
    };
    plat::Task<> RunSteps(std::shared_ptr<const QuestResultFields> res, Plan plan);

    // The screen's rules, asked inside the showing (a fault there stops only the showing).
    virtual DailyResultRules::Boxes Boxes(const Plan& plan) const = 0;
    virtual bool OpensFirstClearBox(const Plan& plan) const = 0;
    // The main result logs the first-clear item and shows the reward pictures 200 wide from their own size;
    // the event result keeps the template's size.
    virtual bool ShowsNativeSize() const { return true; }
    virtual bool LogsFirstDrop() const { return true; }
    // The dropped thing's extras once it shows, in the item image (onBox false) and then on the drop box.
    virtual plat::Task<> ShowDropDetails(const ClientItemData::Data& data, bool onBox);
    virtual void StoreDrop(int stageID) = 0;
    virtual void StoreProgress(bool firstClear) = 0;

  private:
    plat::Task<> Present(const Plan& plan);
    plat::Task<> PresentExpBars(const std::array<std::shared_ptr<UnitData>, 3>& before,
                                const std::array<std::shared_ptr<UnitData>, 3>& after);
    plat::Task<> PresentCoins();
    // The drop box opens and the candidates cycle; then, after the drop is stored, the dropped thing.
    plat::Task<> PresentDropCycle(int stageID, const MainQuestData& held);
    plat::Task<> PresentDropGot();
    plat::Task<> PresentRareBox();
    // A box jumps (its closed image takes the open box) while the closed image shrinks away and the item
    // image grows in.
    plat::Task<> OpenBox(plat::Ref<plat::Transform> jumper, plat::Vector3 to, plat::Ref<plat::Image> closed,
                         plat::Ref<plat::Image> item, std::string thumbnail);

    std::shared_ptr<const QuestResultFields> answer_;
    std::shared_ptr<plat::Sprite> openBox_;
};
