#pragma once

#include <string_view>

#include "data/player/RecordList.h"
#include "net/HomeRecords.h"
#include "platform/async/Task.h"

// Components of features above the shell that the shell finds on an instance it made (a template it
// placed, a scene it loaded) rather than through a registration: NeighbourRef<I>::On(object).

// The present box on a fresh instance of "PresentBox".
class IPresentBox {
  public:
    static constexpr std::string_view kName = "PresentManager";
    virtual ~IPresentBox() = default;
    // One row per present and the count display.
    virtual plat::Task<> Init(RecordList<PresentBoxData> list) = 0;
};

// The tutorial gacha on "Scene/BreltPrefab/Tutorial_Gacha".
class ITutorialGacha {
  public:
    static constexpr std::string_view kName = "TutorialGacha";
    virtual ~ITutorialGacha() = default;
    // Starts the first phase and returns at once.
    virtual void Phase1() = 0;
};

// The party-formation tutorial on "Scene/BreltPrefab/Tutorial_Hensei"; it reads UserManager.TutorialUnitID.
class ITutorialHensei {
  public:
    static constexpr std::string_view kName = "TutorialHensei";
    virtual ~ITutorialHensei() = default;
    virtual void Phase1() = 0;
    // The last hint, pointing to the inn's training; returns at once.
    virtual void Phase14() = 0;
};

// The present tutorial on "Scene/BreltPrefab/Tutorial_Present".
class ITutorialPresent {
  public:
    static constexpr std::string_view kName = "TutorialPresent";
    virtual ~ITutorialPresent() = default;
    virtual void Phase1() = 0;
};

// The battle director of a loaded "Battle" scene.
class IBattleDirector {
  public:
    static constexpr std::string_view kName = "BattleManager";
    virtual ~IBattleDirector() = default;
    // Builds the party, the passives and the enemy side of the stored sortie and starts the battle.
    virtual plat::Task<> Initialize() = 0;
};

// The notices list on a fresh instance of "Notice_FirstView_PopUp" (start-up); it fetches by itself.
class INoticeFirstViewPopup {
  public:
    static constexpr std::string_view kName = "NoticeFirstViewPopup";
    virtual ~INoticeFirstViewPopup() = default;
    virtual void Init() = 0;
};

// The favourite-unit choice on the popup "FavoriteUnit" (home side features); it writes the profile's
// favourite unit.
class IProfileFavoriteChangeUnitPopUp {
  public:
    static constexpr std::string_view kName = "ProfileFavoriteChangeUnitPopUp";
    virtual ~IProfileFavoriteChangeUnitPopUp() = default;
    virtual void Init() = 0;
};
