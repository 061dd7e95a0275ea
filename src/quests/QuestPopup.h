#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "data/master/ClientMainQuestData.h"
#include "data/master/ClientStageEnemyData.h"
#include "data/player/MainQuestData.h"
#include "foundation/PopupBase.h"
#include "net/QuestRecords.h"
#include "platform/async/Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "quests/QuestPopup_DropIcon.h"
#include "quests/QuestReward.h"
#include "shell/IQuestPopup.h"
#include "shell/UIManager.h"

// The quest-start popup of a main stage: the party to send with its units and weapons, the stage's
// enemies, the expected rewards, the way to the party page and the start of the battle. The trainer and
// the boss popups differ only where their subclasses say.
class QuestPopup : public PopupBase, public IQuestPopup {
  public:
    static constexpr std::string_view kDropTemplate = "QuestSelectPopup_Drop";
    static constexpr std::string_view kBattleScene = "Battle";
    static constexpr std::string_view kTutorialEquipment = "Scene/BreltPrefab/Tutorial_Equipment";
    static constexpr int kBossBattle = 2;

    // The five pictures of one unit or enemy slot.
    struct Slot {
        plat::Ref<plat::Image> Frame, Icon, AttributeFrame, AttributeIcon, BattleType;
    };
    struct EnemySlot : Slot {
        plat::Ref<plat::Text> Hp, Attack, Speed;
    };
    struct WeaponSlot {
        plat::Ref<plat::Image> Frame, Icon;
    };

    plat::Ref<plat::Text> StageName, HintText;
    std::array<Slot, 3> DeckUnits;
    std::array<plat::Ref<plat::Text>, 3> UnitLevels;
    std::array<WeaponSlot, 3> DeckWeapons;
    std::array<EnemySlot, 3> Enemies;
    plat::Ref<plat::Dropdown> _DropDown;
    plat::Ref<plat::Button> PlayButton;

    // The reward preview's widgets.
    plat::Ref<plat::Text> RecommendationLevelText, AllyLevelText, BonusText, DropBonusText, ClearExpText,
        ClearMoneyText;
    plat::Ref<plat::GameObject> DropContent;
    std::vector<plat::Ref<QuestPopup_DropIcon>> DropIcons;
    int currentDrop = 0;
    std::shared_ptr<plat::Template> dropGo;

    std::shared_ptr<MainQuestData> _data;
    ClientMainQuestData::Data _m_data;
    std::vector<ClientStageEnemyData::Data> enemyList;

    // Fills the popup for one stage and opens it; a failure leaves it closed (content at scale 0).
    plat::Task<> Init(std::shared_ptr<MainQuestData> data, ClientMainQuestData::Data m_data);
    plat::Task<> Init() override { return Init(_data, _m_data); }
    plat::Task<> DeckChange(int no) override;
    plat::Task<> HenseiToDeckChange() override;
    bool IsDeckRedrawnOnReturn() const override { return true; }
    plat::Task<> EnemyInit(int no);
    // The preview; its wait leaves out the tasks started by the DeckChange numbered deck.
    plat::Task<> Bonus(int deck = 0);
    // Not used by the preview: a new icon from dropGo under DropContent, with no counts.
    plat::Task<> DropObject(int itemID, int rate, bool isFirstClear);
    static int Max(const std::vector<int>& nums);

    plat::Task<> Play();
    void Hensei();
    plat::Task<> Close();

    static plat::Template Prefab(std::string_view name, bool trainer);

  protected:
    // Only the trainer popup places the equipment tutorial at stage 10.
    virtual bool PlacesEquipmentTutorial() const = 0;
    // What the preview shows for the popup's quest and the player state, filled as far as it gets before
    // a fault.
    virtual void Preview(QuestReward& out) const;
    // The start request for the popup's quest; nothing when the server refused it.
    virtual plat::Task<std::shared_ptr<SortieStartFields>> Start(int stage);
    // The party page's way back.
    virtual UIManager::QuestType Kind() const { return UIManager::QuestType::Normal; }

  private:
    struct Pending {
        plat::Task<> task;
        int deck = 0;
    };
    plat::Task<> Deck(int no, int deck);
    void StartDeckChange(int no, bool keep);
    plat::Task<> AwaitPending(int deck);

    std::vector<Pending> tasks;
    int decks_ = 0;
    bool subscribed_ = false;
    bool playing_ = false;
};

class QuestPopup_Trainer : public QuestPopup {
  protected:
    bool PlacesEquipmentTutorial() const override { return true; }
};

class QuestPopup_Boss : public QuestPopup {
  protected:
    bool PlacesEquipmentTutorial() const override { return false; }
};
