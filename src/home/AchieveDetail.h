/*
 * Declares the row component that the mission screen copies once per entry. A caller instantiates
 * the template, then calls DailyMissionInit or Init depending on the kind of record; Claim applies
 * to the daily kind alone.
 */
#pragma once

#include <memory>
#include <string_view>

#include "data/player/AchievementData.h"
#include "data/player/DailyMissionData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// One row of the mission screen: a daily mission with its claim, or an achievement's progress.
class AchieveDetail : public plat::Component {
  public:
    // Both the name Prefab gives its template and the address AchievementManager loads, so the two
    // stay in step.
    static constexpr std::string_view kTemplate = "MissionDetail";
    // The three button labels: ready to claim, already claimed, and still in progress.
    static constexpr std::string_view kClaim = "受領する";
    static constexpr std::string_view kClaimed = "受領済み";
    static constexpr std::string_view kInProgress = "進行中";

    plat::Ref<plat::Button> ReceiptButton;
    plat::Ref<plat::Text> ButtonText;
    plat::Ref<plat::Text> MissionNameText, MissionDescText, CurrentRateText, MaxRateText;
    plat::Ref<plat::Slider> GuageSlider;
    plat::Ref<plat::Image> ItemIcon;
    plat::Ref<plat::Text> ItemCountText, ItemXText;
    // Shared with the caller's list, so a claim made here changes that record too. Init for
    // achievements leaves it empty.
    std::shared_ptr<DailyMissionData> dailyMissionData;

    plat::Task<> DailyMissionInit(std::shared_ptr<DailyMissionData> data);
    plat::Task<> Init(std::shared_ptr<AchievementData> data);
    // The claim of the daily mission's reward.
    plat::Task<> Claim();

    static plat::Template Prefab();

  private:
    void Show(std::string_view name, std::string_view desc, int count, int target, int rewardID);
    // True once the tap listener is attached, which keeps repeated DailyMissionInit calls from
    // adding another.
    bool bound_ = false;
};
