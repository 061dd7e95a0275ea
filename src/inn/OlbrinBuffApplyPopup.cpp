/*
 * Previews the cost of a host buff and then buys it. PayType and the manager's selected buff ID
 * must be set before Init, which finds the offer and writes the before and after figures. Apply
 * works from that same offer: it stops at an alert when stones are short, otherwise asks the
 * server and copies the answer into UserManager.
 */
#include "inn/OlbrinBuffApplyPopup.h"

#include <fmt/format.h>

#include <exception>
#include <string>

#include "data/master/ConstData.h"
#include "data/player/HouseBuffData.h"
#include "data/player/ItemData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "inn/HouseManager.h"
#include "inn/PassiveSteps.h"
#include "net/InnService.h"
#include "net/OrFailed.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"

// Free stones go first and rest is what the paid ones must cover. Cost 50 with 30 free and 100
// paid shows 30 to 0 and 100 to 80; with 80 free it shows 80 to 30 and the paid 100 unchanged.
void OlbrinBuffApplyPopup::StonePreview(int cost) {
    const int free = UserManager::BonusCash;
    int rest = 0;
    if (free >= cost) {
        PassiveSteps::Write(CurrentBonus, free);
        PassiveSteps::Write(AfterBonus, free - cost);
    } else if (free < 0) {
        // A negative free balance is shown as 0 and adds nothing to the cost: at -5 free and cost
        // 50, rest is 50, not 55.
        PassiveSteps::Write(CurrentBonus, "0");
        PassiveSteps::Write(AfterBonus, "0");
        rest = cost;
    } else {
        PassiveSteps::Write(CurrentBonus, free);
        PassiveSteps::Write(AfterBonus, "0");
        rest = cost - free;
    }
    PassiveSteps::Write(CurrentReal, UserManager::RealCash);
    PassiveSteps::Write(AfterReal, UserManager::RealCash - rest);
}

void OlbrinBuffApplyPopup::Init() {
    auto house = HouseManager::Instance();
    if (!house || house->OlbrinBuffSelectBuffID <= 0) return;
    HouseBuffData = ClientHouseBuffData::Instance()->FindHouseBuffID(house->OlbrinBuffSelectBuffID);
    // With no offer the figures stay unwritten, and Apply later refuses on the same null row.
    if (!HouseBuffData) {
        plat::log::Error(fmt::format("OlbrinBuffApplyPopup: no offer {}", house->OlbrinBuffSelectBuffID));
        return;
    }
    const int uses = UserManager::HouseBuff ? UserManager::HouseBuff->UseCount : 0;
    const int tickets = UserManager::ItemCheck(ConstData::HouseTicketID);
    const auto count = [this](int before) {
        PassiveSteps::Write(BeforeTicket, before);
        PassiveSteps::Write(AfterTicket, before - 1);
    };
    switch (PayType) {
        case 1:
            count(uses);
            break;
        case 2:
            count(tickets);
            break;
        case 3:
            StonePreview(HouseBuffData->PayCost);
            break;
        // Types 11 and 12 show two things at once: the use or ticket count going down by one, and
        // the upgrade cost in stones.
        case 11:
            count(uses);
            StonePreview(HouseBuffData->GradeUpCost);
            break;
        case 12:
            count(tickets);
            StonePreview(HouseBuffData->GradeUpCost);
            break;
        case 13:
            StonePreview(HouseBuffData->PayCost + HouseBuffData->GradeUpCost);
            break;
        default:
            break;
    }
}

// Reads HouseBuffData unchecked, so Apply tests the row before calling this. Types 1 and 2 spend
// no stones in the preview and are not short here.
bool OlbrinBuffApplyPopup::Short() const {
    const int total = UserManager::TotalCash();
    if (PayType == 3) return total < HouseBuffData->PayCost;
    if (PayType == 11 || PayType == 12 || PayType == 13) return total < HouseBuffData->GradeUpCost;
    return false;
}

bool OlbrinBuffApplyPopup::CheckMoney() const {
    if ((BuyType == 11 || BuyType == 12) && HouseBuffData)
        return UserManager::TotalCash() >= HouseBuffData->GradeUpCost;
    return true;
}

plat::Task<> OlbrinBuffApplyPopup::Apply() {
    auto panel = PassiveSteps::RaisePanel();
    if (!HouseBuffData) {
        plat::log::Error("OlbrinBuffApplyPopup: no offer chosen");
        co_return;
    }
    if (Short()) {
        auto loader = AssetLoader::Instance();
        if (!loader) co_return;
        try {
            auto load = loader->Load<plat::Template>(std::string(kStoneAlert));
            const auto prefab = co_await load;
            plat::Instantiate(*prefab, GetTransform());
        } catch (const std::exception& e) {
            plat::log::Error(fmt::format("\"{}\" could not be placed{}", kStoneAlert, PassiveSteps::Why(e)));
        }
        // This way out comes before the refresh and the removal of the selection, so the selection
        // stays open beneath the alert.
        co_return;
    }
    // Copied before the wait, so the ticket deduction below matches the type that was sent even if
    // the field changes meanwhile.
    const int payType = PayType;
    auto call = Service::OrFailed(Service::HouseBuffUse(payType, HouseBuffData->HouseBuffID));
    const auto answer = co_await call;
    const auto res = answer && answer->Result == 0 ? answer->ResAs<HouseBuffUseRes>() : nullptr;
    if (!res || !res->HouseBuff) {
        plat::log::Error("エラー");
    } else {
        UserManager::HouseBuff = res->HouseBuff;
        UserManager::CoinUp(res->RealCash, res->BonusCash);
        // The ticket the server took.
        if (payType == 2 || payType == 12) {
            for (const auto& item : UserManager::Items)
                if (item && item->ItemID == ConstData::HouseTicketID) {
                    // The stone totals come from the answer, but the ticket count is lowered
                    // locally, by one, on the first matching item only.
                    item->Count -= 1;
                    break;
                }
        }
    }
    if (auto house = HouseManager::Instance()) house->Refresh().Forget();
    // Done last, after a refusal as well as a success, so nothing here uses the popup's fields
    // once the selection is being destroyed.
    if (auto select = plat::GameObject::Find(kSelectClone)) plat::Destroy(select);
}

void OlbrinBuffApplyPopup::Cancel() {
    plat::Destroy(GetGameObject());
}
