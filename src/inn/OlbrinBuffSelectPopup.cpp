/*
 * Leads from the choice of a buff to its payment along two roads. EffectSelect places a check
 * popup, whose Ok records the offer in HouseManager and places the payment popup; the select
 * popup's own Ok goes by the toggles to the manager's confirmation instead. The roads share the
 * manager's selected buff ID and popup list, which EffectSelect resets before it places anything.
 */
#include "inn/OlbrinBuffSelectPopup.h"

#include <fmt/format.h>

#include <exception>

#include "data/master/ConstData.h"
#include "data/player/HouseBuffData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "inn/HouseManager.h"
#include "inn/OlbrinBuffApplyPopup.h"
#include "inn/PassiveSteps.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"

namespace {

// A copy of the addressed template under parent; empty (logged) when it does not load.
plat::Task<plat::Ref<plat::GameObject>> PlaceUnder(std::string address, plat::Ref<plat::Transform> parent) {
    auto loader = AssetLoader::Instance();
    if (!loader) co_return plat::Ref<plat::GameObject>();
    try {
        auto load = loader->Load<plat::Template>(address);
        // A failed load arrives as an exception at this wait, so loading and instantiating are
        // covered by the same handler.
        const auto prefab = co_await load;
        co_return plat::Instantiate(*prefab, parent);
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("\"{}\" could not be placed{}", address, PassiveSteps::Why(e)));
    }
    co_return plat::Ref<plat::GameObject>();
}

}  // namespace

plat::Task<> OlbrinBuffSelectPopup::EffectSelect(int no) {
    auto panel = PassiveSteps::RaisePanel();
    auto house = HouseManager::Instance();
    if (!house) co_return;
    house->OlbrinBuffSelectBuffID = 0;
    house->HousePopupGoList.clear();
    // This order differs from the BuffType order in CheckTemplate: number 2 is money here but
    // equipment there, so the numbers of the two can't be exchanged.
    static constexpr const char* kChecks[] = {"Olbrinbuff_BuffCheck_Equipment", "Olbrinbuff_BuffCheck_Money",
                                              "Olbrinbuff_BuffCheck_EXP", "Olbrinbuff_BuffCheck_Ticket"};
    // The reset above has already happened, so a number out of range still clears the earlier
    // choice.
    if (no < 1 || no > 4) co_return;
    auto place = PlaceUnder(kChecks[no - 1], GetTransform());
    const auto check = co_await place;
    // The manager is tested again because it may have gone during the wait.
    if (check && house) house->HousePopupGoList.push_back(check);
}

plat::Task<> OlbrinBuffSelectPopup::Ok() {
    const plat::Ref<plat::Toggle> toggles[] = {Toggle1, Toggle2, Toggle3, Toggle4};
    for (int no = 1; no <= 4; ++no) {
        // Missing toggles are skipped like those that are off, and the lowest number wins when
        // several are on.
        if (!toggles[no - 1] || !toggles[no - 1]->IsOn()) continue;
        if (auto house = HouseManager::Instance()) {
            auto confirm = house->OlbrinBuffConfirmPopup(no);
            co_await confirm;
        }
        co_return;
    }
}

void OlbrinBuffSelectPopup::Cancel() {
    if (auto house = HouseManager::Instance()) house->HousePopupGoList.clear();
    plat::Destroy(GetGameObject());
}

// Kind 3 as a double gives "Olbrinbuff_BuffCheck_Money_Double".
std::string HouseBffSelectCheckPopup::CheckTemplate(int buffType, bool isDouble) {
    static constexpr const char* kKinds[] = {"EXP", "Equipment", "Money", "Ticket"};
    if (buffType < 1 || buffType > 4) return {};
    return fmt::format("Olbrinbuff_BuffCheck_{}{}", kKinds[buffType - 1], isDouble ? "_Double" : "");
}

plat::Task<> HouseBffSelectCheckPopup::Ok(int payType) {
    auto house = HouseManager::Instance();
    if (!house) co_return;
    // Stored before the payment popup is placed, because that popup's Init reads the offer from
    // the manager.
    house->OlbrinBuffSelectBuffID = BuffType;
    const bool free = UserManager::HouseBuff && UserManager::HouseBuff->UseCount > 0;
    const bool ticket = UserManager::ItemCheck(ConstData::HouseTicketID) > 0;
    std::string address;
    // A free use wins over a ticket. For payType 2 with no free use and three tickets the result
    // is "Olbrinbuff_TicketCheck_Double"; with neither the address stays empty and no payment
    // popup is placed.
    if (payType == 1) address = free ? "Olbrinbuff_FreeCheck" : ticket ? "Olbrinbuff_TicketCheck" : "";
    if (payType == 2) address = free ? "Olbrinbuff_FreeCheck_Double" : ticket ? "Olbrinbuff_TicketCheck_Double" : "";
    if (address.empty()) co_return;
    auto place = PlaceUnder(address, GetTransform());
    const auto payment = co_await place;
    if (!payment) co_return;
    if (auto apply = payment->GetComponent<OlbrinBuffApplyPopup>()) apply->Init();
}

plat::Task<> HouseBffSelectCheckPopup::Double() {
    // A BuffType outside 1 to 4 gives an empty address, and nothing is placed.
    const auto address = CheckTemplate(BuffType, true);
    if (address.empty()) co_return;
    auto place = PlaceUnder(address, GetTransform());
    co_await place;
}

void HouseBffSelectCheckPopup::Apply() {
    plat::log::Info("Apply");
}

void HouseBffSelectCheckPopup::Cancel() {
    plat::Destroy(GetGameObject());
}
