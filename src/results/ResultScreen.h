#pragma once

#include <cstdint>
#include <memory>

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

// What the main and the daily result screens share: the rising arrows beside the bars and the coins, the
// coin count-up of a coin drop, the wait for the drop presentation and the two ways out (home, or the same
// quest again). A screen derives from its battle popup base and from this, and fills in the differences.
class ResultScreen {
  public:
    virtual ~ResultScreen() = default;

    plat::Ref<plat::Image> Unit1UpIcon, Unit2UpIcon, Unit3UpIcon, MoneyUpIcon;
    std::shared_ptr<plat::Sprite> UpIcon1, UpIcon2, UpIcon3;
    int GuageNo = 1;
    int MoneyNo = 1;
    plat::Ref<plat::Text> CoinText;
    plat::Ref<plat::Button> Ok, Rematch;
    bool IsDropEff = false;

    // Cycle the arrow frames for 1.5 s (experience) and 1 s (coins), 0.075 s a frame; the frame numbers
    // carry on from the last run.
    plat::Task<> ExpGuageAnim();
    plat::Task<> MoneyGuageAnim();
    // Counts CoinText on by the answer's AddMoney over 1 s; returns at once.
    void AddMoneyUp();
    // Ends once IsDropEff is set, testing every 100 ms.
    plat::Task<> WaitDrop();
    // Home, unless the server-state check stopped the way.
    plat::Task<> OK();
    // The same quest again, unless the server-state check or the play-time reminder stopped the way.
    plat::Task<> Retry();

    // Both buttons answer taps only while no leave or rematch runs.
    void ArmButtons();

  protected:
    // The screen's component, for its lifetime and its object.
    virtual plat::Component& Screen() = 0;
    // The coins a coin drop adds, from the screen's answer.
    virtual std::int32_t AddMoney() const = 0;
    // The daily screen counts nothing for no coins.
    virtual bool CountsNoMoney() const { return true; }
    // The main screen hides itself before it goes home; the daily one stays under the overlay.
    virtual bool HidesOnOk() const { return true; }
    // Starts the quest again on the server and stores the sortie; false when it did not start.
    virtual plat::Task<bool> StartAgain(std::int32_t stageID);

  private:
    void SetButtons(bool usable);
    bool leaving_ = false;
};
