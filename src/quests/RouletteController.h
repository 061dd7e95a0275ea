#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "data/master/ClientStageDropItemData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "shell/StageRoulette.h"

// A wheel with one sector per drop candidate that spins, slows by a random factor and settles on the item
// the server already awarded; then the coin count-up or a popup naming the item.
class RouletteController : public plat::Component, public IStageRoulette {
  public:
    static constexpr std::string_view kOverlay = IStageRoulette::kOverlay;
    static constexpr std::string_view kResultPopup = "Scene/BreltPrefab/RouletteResultPopup";
    static constexpr int kWaitMs = 1500;
    static constexpr int kSpinMs = 2000;
    static constexpr float kSpeed = 14.0f;
    static constexpr float kStopSpeed = 0.05f;

    plat::Ref<plat::GameObject> roulette;
    float rotatePerRoulette = 0;
    float rouletteSpeed = 0;
    float slowDownSpeed = 0;
    int frameCount = 0;
    bool isPlaying = false;
    bool isStop = false;
    // The roulette's frame; the overlay may be laid out stretched, the wheel stands centred at full size.
    plat::Ref<plat::Transform> parentRect;
    plat::Ref<plat::Canvas> canvas;
    plat::Ref<plat::Transform> imageParentTransform;
    // The sector: a radially filled image whose first child holds the icon image.
    std::shared_ptr<plat::Template> rouletteImage;
    plat::Ref<plat::Button> startButton, stopButton, retryButton;
    std::vector<ClientStageDropItemData::Data> RouletteList;
    int DropItemID = 0;
    int DropItemCount = 0;
    // The owning result screen: the main one, or the daily one on the daily entry.
    IRouletteOwner* resultPopup = nullptr;
    IRouletteOwner* resultPopup_Daily = nullptr;
    bool isDaily = false;

    // Middle of sector i and the wheel's resting angle for the awarded sector (index -1 when none).
    static float IconAngle(int i, int n) { return 360.0f / n * (i + 0.5f); }
    static float SettleAngle(int index, int n) { return 360.0f / n * (-0.5f - index); }
    static bool IsCoin(int itemID) { return itemID >= 210001 && itemID <= 210003; }

    // The overlay (the controller on its third child) and the reward popup, as resources.
    static void RegisterTemplates();

    plat::Task<> SetRoulette(std::vector<ClientStageDropItemData::Data> list, int dropItemID, int dropItemCount,
                             IRouletteOwner* owner, bool daily = false) override;
    void StartOnClick();
    void StopOnClick();
    void RetryOnClick();
    void ShowStopButton();
    void ShowResult();
    plat::Task<> RouletteResultPopup(int dropItemID, int dropItemCount);

  protected:
    void Update() override;

  private:
    plat::Task<> Settle();
    plat::Task<> StopButtonLater();
    void Finish();
    IRouletteOwner* Owner() const { return isDaily ? resultPopup_Daily : resultPopup; }
};
