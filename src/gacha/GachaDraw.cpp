/*
 * Runs one gacha draw from the version check to the player's rank update. Run asks the server for
 * the draw, writes results and balances into the player's data, then places a GachaPlayer and
 * plays the presentation. The data is updated before the presentation, so a presentation that
 * fails to start loses no results. Run yields true once the draw is settled, even without a
 * presentation, and false when the version check stops it or the draw is refused.
 */
#include "gacha/GachaDraw.h"

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <string>

#include "data/master/ClientItemData.h"
#include "data/master/ConstData.h"
#include "data/player/ItemData.h"
#include "data/player/UserManager.h"
#include "foundation/Loading.h"
#include "gacha/GachaManager.h"
#include "gacha/GachaOpen.h"
#include "gacha/GachaPlayer.h"
#include "net/GachaService.h"
#include "net/OrFailed.h"
#include "party/HenseiManager.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "shell/PlayerRankStep.h"
#include "shell/UIManager.h"

namespace GachaDraw {
namespace {

constexpr std::string_view kRootClone = "Gacha_Root(Clone)";

// The overlay and the panel of steps 2 to 9, lowered once whichever way the draw leaves them.
class Cover {
  public:
    // The panel goes up before the overlay, and Lower takes them down in reverse order.
    Cover() {
        gacha::SetPanel(true);
        if (auto loading = Loading::Instance()) loading->On(false);
    }
    ~Cover() { Lower(); }
    void Lower() {
        // Run lowers the cover itself on some paths and the destructor calls this again; the flag
        // turns the second call into nothing.
        if (lowered_) return;
        lowered_ = true;
        if (auto loading = Loading::Instance()) loading->Off();
        gacha::SetPanel(false);
    }

  private:
    bool lowered_ = false;
};

int ItemKind(int itemID) {
    const auto items = ClientItemData::Instance();
    const auto row = items ? items->Find(itemID) : nullptr;
    if (row) return row->ObjectType;
    plat::log::Error(fmt::format("GachaDraw: item {} is not in the item table, added with no kind", itemID));
    // The caller still adds the item with this kind, so a gap in the item table does not cost the
    // player the item.
    return -1;
}

plat::Task<> AddUnit(const std::shared_ptr<UnitData>& unit) {
    // The unit joins the player's list first, so it is kept even when there is no party manager.
    UserManager::Units.push_back(unit);
    auto hensei = HenseiManager::Instance();
    if (!hensei) co_return;  // logged by the lookup
    auto add = hensei->UnitAdd(unit);
    co_await add;
    auto catalog = hensei->UnitCatalogAdd(unit);
    co_await catalog;
}

plat::Task<> ApplyResults(const GachaPlayRes& res) {
    const auto& units = *res.UnitList;
    const auto& results = *res.ResultList;
    // The lists run in parallel, so results must be at least as long as units. With three entries
    // and an item at 1, units[0] and units[2] are added, while the item is built from results[1]
    // and units[1] is not read.
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (results[i]->ResultType == GachaResultType::Unit) {
            auto add = AddUnit(units[i]);
            co_await add;
            continue;
        }
        auto item = std::make_shared<ItemData>();
        item->ItemID = results[i]->ItemID;
        item->ItemSN = results[i]->ItemSN;
        item->Count = results[i]->ItemCount;
        item->ObjectType = ItemKind(item->ItemID);
        UserManager::ItemUp(item);
    }
}

void ApplyBalances(GachaPayment payment, const GachaPlayRes& res) {
    // A free draw matches neither condition, so it changes no balance.
    if (payment == GachaPayment::Ticket) UserManager::ItemCountUp(ConstData::GachaTicketID, res.RemainGachaTicketCount);
    // The header follows the stone counts by itself.
    if (payment == GachaPayment::Stone) UserManager::CoinUp(res.RealCash, res.BonusCash);
}

}  // namespace

::GachaPlayType PlayType(GachaPayment payment, int playCount) {
    // Only a count of exactly 1 is single: Ticket with 10 gives TicketMulti, Stone with 1 gives
    // Single.
    const bool single = playCount == 1;
    switch (payment) {
        case GachaPayment::Free:
            return single ? GachaPlayType::FreeSingle : GachaPlayType::FreeMulti;
        case GachaPayment::Ticket:
            return single ? GachaPlayType::TicketSingle : GachaPlayType::TicketMulti;
        // Stone leaves the switch for the final return, which also covers a value outside the
        // enum.
        case GachaPayment::Stone:
            break;
    }
    return single ? GachaPlayType::Single : GachaPlayType::Multi;
}

::PaymentType Payment(GachaPayment payment) {
    switch (payment) {
        case GachaPayment::Free:
            return PaymentType::FreeGacha;
        case GachaPayment::Ticket:
            return PaymentType::GachaTicket;
        case GachaPayment::Stone:
            break;
    }
    return PaymentType::Stone;
}

plat::Task<bool> Run(GachaPayment payment, ClientGachaSettingData::Data d, int playCount) {
    if (auto ui = UIManager::Instance()) {
        auto check = ui->VersionPopUp(false);
        // This exit comes before the cover is made, so there is nothing to lower.
        if (co_await check) co_return false;
    }
    Cover cover;
    if (auto earlier = plat::GameObject::Find(kRootClone)) plat::Destroy(earlier);
    auto call = Service::OrFailed(Service::GachaPlay(d.GachaID, PlayType(payment, playCount), Payment(payment)));
    const auto res = co_await call;
    if (!res) {
        plat::log::Error(fmt::format("GachaDraw: the draw of gacha {} was refused", d.GachaID));
        co_return false;
    }
    if (!res->UnitList || !res->ResultList) {
        // The server settled a draw whose results cannot be read: only the balances are kept.
        ApplyBalances(payment, *res);
        plat::log::Error(fmt::format("GachaDraw: the draw of gacha {} came without its results", d.GachaID));
        // Lowered by hand so that the cover is down before the refresh starts; the refresh is not
        // awaited.
        cover.Lower();
        if (auto page = GachaManager::Instance()) page->Refresh().Forget();
        co_return true;
    }
    if (payment == GachaPayment::Ticket) ApplyBalances(payment, *res);
    auto apply = ApplyResults(*res);
    co_await apply;
    if (payment == GachaPayment::Stone) ApplyBalances(payment, *res);

    std::shared_ptr<plat::Template> prefab;
    plat::Ref<GachaPlayer> player;
    try {
        auto place = gacha::Place<GachaPlayer>(std::string(GachaPlayer::kTemplate), gacha::PageRoot(), prefab);
        player = co_await place;
        if (player) {
            auto init = player->Init(d, *res->UnitList, *res->ResultList, playCount, res->Rank);
            co_await init;
        }
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("GachaDraw: the presentation did not start: {}", e.what()));
        // Init can throw after player was set. Clearing it skips Play below, while the rank step
        // still runs.
        player = {};
    }
    // Reached after success and failure alike, because the handler does not leave the function.
    gacha::Release(prefab);
    // Must come before Play, or the overlay would stay up for the whole presentation.
    cover.Lower();
    if (player) {
        auto play = player->Play();
        co_await play;
    }
    // A stone draw's answer sends 0 for an unchanged experience.
    const bool skipZero = payment == GachaPayment::Stone && !res->IsPlayerLevelUp;
    // A stone draw without a level-up passes skipZero as true. With a level-up it is false,
    // because 0 can then be the real experience at the new level; free and ticket draws pass
    // false.
    auto rank = PlayerRankStep::Apply(res->IsPlayerLevelUp, res->PlayerLevel, res->PlayerExp, skipZero);
    co_await rank;
    co_return true;
}

}  // namespace GachaDraw
