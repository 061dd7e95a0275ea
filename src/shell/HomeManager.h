#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/SingletonManager.h"
#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/IQuestPopup.h"
#include "shell/Neighbour.h"

// The home scene's manager; one per home scene. It owns the header, the three menu badges, the blocking
// panel that the feature screens raise around their server calls, the canvas the popups go under and the
// slot of a quest-start popup left open to edit the party. Its start sequence runs at every opening of the
// home scene: the prologue for a new player, else the header, the set-up of the world map, the party
// formation and the store, the tutorial that is due, the host's login bonus, the daily refresh and badges.
class HomeManager : public SingletonManager<HomeManager> {
  public:
    // Scene objects and templates that the start and the home menus use.
    static constexpr std::string_view kVelmoraPage = "VelmoraPage";
    static constexpr std::string_view kCanvas = "Canvas";
    static constexpr std::string_view kTutorialGacha = "Scene/BreltPrefab/Tutorial_Gacha";
    static constexpr std::string_view kTutorialHensei = "Scene/BreltPrefab/Tutorial_Hensei";
    static constexpr std::string_view kTutorialPresent = "Scene/BreltPrefab/Tutorial_Present";
    static constexpr std::string_view kAuthPopupError = "Prefab/AuthPopup_Error";
    static constexpr std::string_view kLoginBonus = "LoginBonus_OlbrinBuff";
    static constexpr std::string_view kNoticePopUp = "Notice_FirstView_PopUp";
    static constexpr std::string_view kSNSPopup = "SNSPopup";
    static constexpr std::string_view kSNSPopupTemp = "SNSPopup_Temp";
    static constexpr std::string_view kCopyRightListPopup = "CopyRightList_Popup";
    static constexpr std::string_view kContactPopUp = "Contact_PopUp";
    static constexpr std::string_view kPlayerNameChange = "PlayerNameChange_InGame";
    static constexpr std::string_view kFavoriteUnitPopup = "FavoriteUnit";

    plat::Ref<plat::Transform> _transform;
    plat::Ref<plat::Image> Panel;  // enabled: raised
    plat::Ref<plat::Text> Name;
    plat::Ref<plat::Text> Coin;
    plat::Ref<plat::Text> Stone;
    plat::Ref<plat::Text> Rank;
    plat::Ref<plat::Text> RankExp;
    plat::Ref<plat::Text> CurrentStamina;
    plat::Ref<plat::Text> MaxStamina;
    plat::Ref<plat::Text> StaminaDate;
    plat::Ref<plat::Slider> ExpSlider;
    plat::Ref<plat::Slider> StaminaSlider;
    plat::Ref<plat::Image> Unit;
    plat::Ref<plat::Image> BadgePassive;
    plat::Ref<plat::Image> BadgeHouse;
    plat::Ref<plat::Image> BadgeEvent;
    plat::Ref<plat::Text> pUnitName;
    plat::Ref<plat::Text> pName;
    plat::Ref<plat::Text> pRank;
    plat::Ref<plat::Text> pHouseLevel;
    plat::Ref<plat::Text> pUnitCount;
    plat::Ref<plat::Text> pWeaponCount;
    plat::Ref<plat::Text> pLibrary;
    plat::Ref<plat::Text> pAchievement;
    plat::Ref<plat::Image> pUnit;
    plat::Ref<plat::GameObject> FavoriteUnitIcon;
    plat::Ref<plat::Button> TopToHenseiButton;
    plat::Ref<plat::Button> QuestToHenseiButton;
    plat::Ref<plat::Button> EventToHenseiButton;
    // The quest-start popup that opened the party page; read by the party formation.
    NeighbourRef<IQuestPopup> TempQuestPopup;
    // The same popup's object, hidden and shown by the page changes.
    plat::Ref<plat::GameObject> QuestPopup;
    bool IsQuestPopup = false;
    // The home canvas ("VelmoraPage"): parent of the popups of the home screen.
    plat::Ref<plat::Transform> _CanvasTransform;

    // No count: the last call wins, whoever made it.
    void SetPanel(bool isActive);
    // The header from the player record, the stones and the player-experience table.
    plat::Task<> Init();
    void CoinUse(int coin);
    void CoinUp();
    void BadgeCheck();

    plat::Task<> ProfileFavoriteInit();
    plat::Task<> ViewOshirase();
    plat::Task<> SNSPopupView_Other();
    plat::Task<> CopyRightListPopupView();
    plat::Task<> ContactPopupView();
    plat::Task<> PlayerNameChangeView();
    void AuthError();
    void TutorialGachaPlay() {}

    // The start sequence of this opening; a completed task before the scene has started.
    plat::Task<> StartSequenceTask() const { return sequence_; }
    bool HasStarted() const { return hasStarted_; }

  protected:
    // The scene start; unlike the other managers, no duplicate test.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    plat::Task<> StartSequence();
    plat::Task<> Prologue();
    // From an opening of home its first step (overlay, music 1 and 2 stopped) runs; after the story it starts
    // at the quest start.
    plat::Task<> PrologueBattle(bool fromOpening);
    plat::Task<> TutorialsAndRefresh();
    plat::Task<> LoginBonus();
    plat::Task<> LoadUnderCanvas(std::string_view asset, bool withPanel);
    void OnCoinUp(int32_t stones);

    plat::Task<> unloadUnused_;
    plat::Task<> sequence_;
    bool hasStarted_ = false;
    plat::HandlerId coinUp_ = 0;
};
