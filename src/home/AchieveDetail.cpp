/*
 * Fills one mission row from two sources: the player's record gives the progress and state, the
 * master table gives the texts, target and reward. DailyMissionInit and Init set the button and
 * label from the state, then pass the numbers to the shared Show. For a daily mission the button
 * leads to Claim, which asks the server for the reward and writes the new state into the record.
 * Prefab supplies the template that attaches this component and binds its widgets.
 */
#include "home/AchieveDetail.h"

#include <fmt/format.h>

#include <string>

#include "data/master/ClientAchievementData.h"
#include "data/master/ClientDailyMissionData.h"
#include "data/player/MissionState.h"
#include "net/HomeService.h"
#include "net/OrFailed.h"
#include "party/PartyWidgets.h"
#include "platform/log/Log.h"

void AchieveDetail::Show(std::string_view name, std::string_view desc, int count, int target, int rewardID) {
    party::SetText(MissionNameText, std::string(name));
    party::SetText(MissionDescText, std::string(desc));
    party::SetText(CurrentRateText, std::to_string(count));
    party::SetText(MaxRateText, std::to_string(target));
    if (GuageSlider) {
        // The range goes in before the value, so the count is placed on this row's scale: a count
        // of 3 with a target of 5 fills three fifths.
        GuageSlider->SetMinValue(0);
        GuageSlider->SetMaxValue(static_cast<float>(target));
        GuageSlider->SetValue(static_cast<float>(count));
    }
    // An id of zero or less means no reward, so the icon, the count and the multiplication sign
    // are hidden together.
    if (rewardID <= 0) {
        party::Show(ItemIcon, false);
        party::Show(ItemCountText, false);
        party::Show(ItemXText, false);
    }
}

plat::Task<> AchieveDetail::DailyMissionInit(std::shared_ptr<DailyMissionData> data) {
    if (!data) co_return;
    // Stored before the table lookup; the tap handler and Claim both work from this member.
    dailyMissionData = data;
    const auto table = ClientDailyMissionData::Instance();
    const auto row = table ? table->Find(data->MissionID) : nullptr;
    // Completed gives an enabled button with the claim label, Received a disabled one marked as
    // claimed, and any other state a disabled one marked as in progress.
    const bool claimable = data->State == static_cast<int>(MissionState::Completed);
    if (ReceiptButton) ReceiptButton->SetInteractable(claimable);
    party::SetText(ButtonText, std::string(claimable                                                 ? kClaim
                                           : data->State == static_cast<int>(MissionState::Received) ? kClaimed
                                                                                                     : kInProgress));
    // Without a table row there is no name or target, so the texts and the slider keep what they
    // had.
    if (!row) {
        plat::log::Error(fmt::format("AchieveDetail: daily mission {} is not in the mission table", data->MissionID));
        co_return;
    }
    Show(row->Name, row->Desc, data->Count, row->Count, row->RewardItemID);
    // One listener is enough for the row's life: it reads dailyMissionData at the tap, so a later
    // call with other data needs no new one.
    if (ReceiptButton && !bound_) {
        bound_ = true;
        auto self = plat::Ref<AchieveDetail>(this);
        ReceiptButton->Clicked().AddListener([self] {
            if (self && self->dailyMissionData &&
                self->dailyMissionData->State == static_cast<int>(MissionState::Completed))
                self->Claim().Forget();
        });
    }
}

// Needs dailyMissionData to be set; the tap handler checks this and the Completed state before
// calling.
plat::Task<> AchieveDetail::Claim() {
    // Off before the request is sent, so a second tap cannot send another while the first is
    // waiting.
    if (ReceiptButton) ReceiptButton->SetInteractable(false);
    auto self = plat::Ref<AchieveDetail>(this);
    // The local pointer keeps this record alive through the wait and ties the answer to the
    // mission that was claimed.
    auto data = dailyMissionData;
    auto call = Service::OrFailed(Service::DailyMissionReward(data->MissionID));
    const auto res = co_await call;
    // The row may have been destroyed during the wait, and its members must not be touched then.
    if (!self) co_return;
    if (!res) {
        // Not claimed: the row can be tapped again.
        if (ReceiptButton) ReceiptButton->SetInteractable(true);
        co_return;
    }
    // The record is shared, so its other holders see the new state too, and the tap handler's own
    // test now turns further taps away. The button stays disabled.
    data->State = static_cast<int>(MissionState::Received);
    party::SetText(ButtonText, std::string(kClaimed));
}

plat::Task<> AchieveDetail::Init(std::shared_ptr<AchievementData> data) {
    if (!data) co_return;
    const auto table = ClientAchievementData::Instance();
    const auto row = table ? table->Find(data->AchievementID) : nullptr;
    // Enabled only when cleared and not yet received. The label follows the same two flags, with
    // IsClear tested first: an uncleared achievement reads as in progress whatever IsReceipt says.
    if (ReceiptButton) ReceiptButton->SetInteractable(data->IsClear && !data->IsReceipt);
    party::SetText(ButtonText, std::string(!data->IsClear ? kInProgress : data->IsReceipt ? kClaimed : kClaim));
    if (!row) {
        plat::log::Error(fmt::format("AchieveDetail: achievement {} is not in the table", data->AchievementID));
        co_return;
    }
    // The target here is the table's Value, where a daily mission uses the table's Count.
    Show(row->Name, row->Desc, data->Count, row->Value, row->RewardID);
}

plat::Template AchieveDetail::Prefab() {
    return plat::Template{std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                              auto row = root->AddComponent<AchieveDetail>();
                              row->MissionNameText = party::Widget<plat::Text>(root, "MissionNameText");
                              row->MissionDescText = party::Widget<plat::Text>(root, "MissionDescText");
                              row->CurrentRateText = party::Widget<plat::Text>(root, "CurrentRateText");
                              row->MaxRateText = party::Widget<plat::Text>(root, "MaxRateText");
                              row->GuageSlider = party::Widget<plat::Slider>(root, "GuageSlider");
                              row->ItemIcon = party::Widget<plat::Image>(root, "ItemIcon");
                              row->ItemXText = party::Widget<plat::Text>(root, "ItemXText");
                              row->ItemXText->SetText("×");
                              row->ItemCountText = party::Widget<plat::Text>(root, "ItemCountText");
                              row->ReceiptButton = party::Widget<plat::Button>(root, "ReceiptButton");
                              // Looked up under the button's own object and not the root, so
                              // ReceiptButton has to be bound first.
                              row->ButtonText = party::Widget<plat::Text>(row->ReceiptButton->GetGameObject(), "Text");
                          }};
}
