/*
 * Draws the speech bubble in one of three states taken from the player's buff record and ticket
 * count, and opens the buff selection from it. Init reads UserManager afresh on every call and
 * keeps nothing between calls, so it has to run again after either value changes. WindowOpen loads
 * the selection by address and places it under the inn page's transform.
 */
#include "inn/HouseFukidashi.h"

#include <fmt/format.h>

#include <exception>
#include <string>

#include "data/master/ClientHouseBuffData.h"
#include "data/master/ConstData.h"
#include "data/player/HouseBuffData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "inn/HouseManager.h"
#include "inn/PassiveSteps.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"

void HouseFukidashi::Init() {
    const int tickets = UserManager::ItemCheck(ConstData::HouseTicketID);
    const auto& buff = UserManager::HouseBuff;
    if (buff && buff->IsUsed) {
        GetGameObject()->SetActive(true);
        PassiveSteps::Show(DefaultObj, false);
        PassiveSteps::Show(BuffOnObj, true);
        PassiveSteps::Write(TitleText, "発動中");
        if (const auto text = BuffText(buff->BuffID); !text.empty()) PassiveSteps::Write(BuffNameText, text);
        PassiveSteps::Write(TimeText, fmt::format("残り {0}回", buff->RemainCount));
        return;
    }
    // A missing record counts as no free use, so the bubble then depends on the tickets alone: 0
    // uses with 2 tickets still shows it, 0 with 0 hides it.
    const int uses = buff ? buff->UseCount : 0;
    if (tickets <= 0 && uses <= 0) {
        GetGameObject()->SetActive(false);
        return;
    }
    GetGameObject()->SetActive(true);
    PassiveSteps::Show(DefaultObj, true);
    PassiveSteps::Show(BuffOnObj, false);
    PassiveSteps::Write(RemainText, fmt::format("今日の残り {0} / 1", uses));
    PassiveSteps::Write(TicketCountText, fmt::format("x {0}", tickets));
    PassiveSteps::Write(TitleText, "");
    PassiveSteps::Write(BuffNameText, "");
}

std::string HouseFukidashi::BuffText(int buffID) {
    const auto table = ClientHouseBuffData::Instance();
    const auto row = table ? table->Find(buffID) : nullptr;
    // The pattern comes from master data and not from a literal, hence fmt::runtime. A row text of
    // "+{0}%" with value 20 gives "+20%".
    return row ? fmt::format(fmt::runtime(row->Text), row->Value) : std::string();
}

plat::Task<> HouseFukidashi::WindowOpen() {
    auto panel = PassiveSteps::RaisePanel();
    auto house = HouseManager::Instance();
    if (!house) co_return;
    if (UserManager::HouseBuff && UserManager::HouseBuff->IsUsed) co_return;
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    // A selection that fails to load is logged here, so the tap ends without an exception reaching
    // the caller.
    try {
        auto load = loader->Load<plat::Template>(std::string(kBuffSelect));
        const auto prefab = co_await load;
        plat::Instantiate(*prefab, house->_transform);
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("\"{}\" could not be placed{}", kBuffSelect, PassiveSteps::Why(e)));
    }
}
