#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattlePopups.h"
#include "data/master/ClientAbilityData.h"
#include "data/master/ClientItemData.h"
#include "data/master/ClientStageDropItemData.h"
#include "data/master/ClientWeaponData.h"
#include "data/master/MasterRef.h"
#include "data/player/MainStageData.h"
#include "platform/base/Vector3.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"
#include "results/ResultScreen.h"
#include "shell/StageRoulette.h"

// The screen after a won main quest ("ResultPopup 2"): presents the party's experience, the coins and the
// drops, then writes the rewards into the player state and arms OK and Rematch. The older stage road
// shows its own answer on the same screen.
class ResultPopup1 : public ResultPopupBase, public ResultScreen, public IRouletteOwner {
  public:
    static constexpr std::string_view kOpenBox = "Scene/Result/DropBox_Open";

    struct Slot {
        plat::Ref<plat::Image> Frame, Image, AttributeFrame, Attribute;
        plat::Ref<plat::Text> Level, Exp;
        plat::Ref<plat::Slider> Slider;
    };
    std::array<Slot, 3> Slots;
    plat::Ref<plat::Image> OverlayImage, TresureBoxImage, ItemImage, Star_Sp, ItemGetImage;
    plat::Ref<plat::Text> RareExpText, RareMoneyText;
    // Each box's own image is the closed box; the first-clear box holds the closed-box image and the
    // item image as its first two children, the rare box one level deeper.
    plat::Ref<plat::GameObject> FirstDropBox, DropBox, RareDropBox;
    plat::Ref<plat::GameObject> RareExpMark, RareExpFrame, RareMoneyMark, RareMoneyFrame, Star_Ga;
    MasterRef<ClientWeaponData::Data> weaponData;
    MasterRef<ClientAbilityData::Data> abilityData;
    std::shared_ptr<MainQuestEndRes> Res;
    plat::Vector3 FirstDropPos, DropPos;
    // The rows the item presentation cycled through, last run.
    std::vector<ClientStageDropItemData::Data> drops;

    plat::Task<> Init(std::shared_ptr<MainQuestEndRes> res, int stageID) override;
    // The older stage road: the experience animation from the held units, the write-back, then the
    // roulette for a drop; the buttons are armed at the end.
    plat::Task<> Init(std::shared_ptr<MainStageEndRes> res, int stageID) override;

    // The cycle list of a drop: the stage's rows still droppable, one weapon row at most, and the extra row.
    static std::vector<ClientStageDropItemData::Data> DropCycle(int stageID, const MainQuestData& held, int addMoney,
                                                                int dropItemID);
    // The roulette's candidates on the older road: every item row, and the first weapon row not yet won.
    static std::vector<ClientStageDropItemData::Data> RouletteCandidates(int stageID, const MainStageData* held);
    // The rewards into the player state, in the screen's order (units, drop, progress, coins, rank, buff).
    static void WriteUnits(const RecordList<UnitData>& units);
    static void WriteUnits(const MainQuestEndRes& res) { WriteUnits(res.Units); }
    // Stores a dropped item of kinds 1, 3 and 11; answers the row of any other drop (a weapon, coins), none when
    // it was stored or has no row (logged).
    static MasterRef<ClientItemData::Data> StoreItemDrop(const QuestResultFields& res);
    static void WriteDrop(const MainQuestEndRes& res, int stageID);
    static void WriteProgress(const MainQuestEndRes& res, bool firstClear, const std::shared_ptr<MainQuestData>& held);
    static void WriteRank(const SortieResultFields& res);
    // The older road's write-back: the stage's missions, the coins once, the units.
    static void WriteStage(const MainStageEndRes& res, int stageID);

    void AddMoneyUp() override { ResultScreen::AddMoneyUp(); }
    void SetDropEff() override { IsDropEff = true; }

    static plat::Template Prefab();

  protected:
    plat::Component& Screen() override { return *this; }
    std::int32_t AddMoney() const override;

  private:
    // Steps before the write-back: set-up, slots, bars, coins, the first-clear box.
    plat::Task<> Present(int stageID, bool firstClear);
    plat::Task<> PresentExpBars(const std::array<std::shared_ptr<UnitData>, 3>& before,
                                const std::array<std::shared_ptr<UnitData>, 3>& after);
    plat::Task<> PresentCoins();
    // The drop box opens and the candidates cycle; then, after the drop is stored, the dropped thing.
    plat::Task<> PresentDropCycle(int stageID, const MainQuestData& held);
    plat::Task<> PresentDropGot();
    plat::Task<> PresentRareBox();
    // A box jumps (its closed image takes the open box) while the closed image shrinks away and the item
    // image grows to 200 wide.
    plat::Task<> OpenBox(plat::Ref<plat::Transform> jumper, plat::Vector3 to, plat::Ref<plat::Image> closed,
                         plat::Ref<plat::Image> item, std::string thumbnail);
    plat::Task<> ShowStars(int star);
    plat::Task<> PresentStage(const MainStageEndRes& res);
    void StartRoulette(const MainStageEndRes& res, int stageID);

    std::shared_ptr<plat::Sprite> openBox_;
};
