#pragma once

#include <memory>
#include <string_view>

#include "foundation/PopupBase.h"
#include "net/QuestRecords.h"
#include "platform/async/Task.h"

// The popups that the battle opens under "BreltBattleCanvas" and the results folder implements: each
// template carries a component derived from one of these.

// "ResultPopup 2": the main-quest result. Fills itself from the answer (absent when the end request
// failed) and writes the rewards into the player state.
class ResultPopupBase : public PopupBase {
  public:
    static constexpr std::string_view kTemplate = "ResultPopup 2";
    using PopupBase::Init;
    virtual plat::Task<> Init(std::shared_ptr<MainQuestEndRes> res, int stageID) = 0;
    virtual plat::Task<> Init(std::shared_ptr<MainStageEndRes> res, int stageID) = 0;
};

// "ResultPopup_Daily": the daily-quest result.
class DailyResultPopupBase : public PopupBase {
  public:
    static constexpr std::string_view kTemplate = "ResultPopup_Daily";
    using PopupBase::Init;
    virtual plat::Task<> Init(std::shared_ptr<DailyQuestEndRes> res, int stageID) = 0;
};

// "GameOverPopup": wires its retry and retire buttons; opened after game over and after retire.
class GameOverPopupBase : public PopupBase {
  public:
    static constexpr std::string_view kTemplate = "GameOverPopup";
    using PopupBase::Init;
    virtual void Init() = 0;
};

// "BattleMenuPopUp": wires its close, retire and option buttons. Its close calls
// BattleManager::MenuPopup(false); its retire confirmation, unless IsButtonLock is set, sets time scale 1
// and IsButtonLock, awaits the retire request, sets the state Retire and clears IsButtonLock.
class BattleMenuPopupBase : public PopupBase {
  public:
    static constexpr std::string_view kTemplate = "BattleMenuPopUp";
    using PopupBase::Init;
    virtual void Init() = 0;
};
