/*
 * Shows the price of a paid draw with the balance before and after it, then passes the click to
 * GachaDraw::Run. Both Inits await the base Init, fill the labels, bind the play button and open
 * the popup last, so it appears complete. The balances are computed for display; nothing is
 * deducted here.
 */
#include "gacha/GachaPayPopup.h"

#include <fmt/format.h>

#include <string>

#include "data/master/ConstData.h"
#include "data/player/UserManager.h"

namespace {

void Set(const plat::Ref<plat::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

// Starts the closing without waiting for it, so that plain button listeners can call it.
void GachaPayPopup::Close() {
    ClosePopup(true).Forget();
}

void GachaPayPopup::BindPlay(GachaPayment payment, const ClientGachaSettingData::Data& d, int playCount) {
    if (!PlayButton) return;
    const plat::Ref<GachaPayPopup> self(this);
    PlayButton->Clicked().AddListener([self, payment, d, playCount] {
        if (!self) return;
        auto run = [](plat::Ref<GachaPayPopup> popup, GachaPayment pay, ClientGachaSettingData::Data row,
                      int count) -> plat::Task<> {
            auto draw = GachaDraw::Run(pay, std::move(row), count);
            // False from the draw keeps the popup open for another try; the Ref is tested because
            // the popup may have gone during the await.
            if (!co_await draw || !popup) co_return;
            auto close = popup->ClosePopup(true);
            co_await close;
        };
        run(self, payment, d, playCount).Forget();
    });
}

plat::Task<> GachaTicketPopup::Init(const ClientGachaSettingData::Data& d, int playCount) {
    auto base = PopupBase::Init(plat::Ref<PopupBase>());
    co_await base;
    // Any count other than 1 is priced as a ten draw.
    const int n = playCount == 1 ? 1 : 10;
    Set(GachaText1, fmt::format("チケットを{0}枚消費してガチャを利用しますか？", n));
    const int held = UserManager::ItemCheck(ConstData::GachaTicketID);
    Set(CurrentReal, std::to_string(held));
    Set(AfterReal, std::to_string(held - n));
    BindPlay(GachaPayment::Ticket, d, playCount);
    auto open = OpenPopup();
    co_await open;
}

plat::Task<> GachaStonePopup::Init(const ClientGachaSettingData::Data& d, int playCount) {
    auto base = PopupBase::Init(plat::Ref<PopupBase>());
    co_await base;
    const int cost = playCount == 1 ? d.OneCost : d.TenCost;
    Set(GachaText1, fmt::format("神界羽を{0}個消費して{1}回引きますか？", cost, playCount));
    const int real = UserManager::RealCash, bonus = UserManager::BonusCash;
    Set(CurrentReal, std::to_string(real));
    Set(CurrentBonus, std::to_string(bonus));
    // Free stones go first.
    if (bonus >= cost) {
        Set(AfterBonus, std::to_string(bonus - cost));
        Set(AfterReal, std::to_string(real));
    } else {
        // With a cost of 300, 120 bonus and 500 real stones, the bonus drops to 0 and the missing
        // 180 leave 320 real.
        Set(AfterBonus, "0");
        Set(AfterReal, std::to_string(real - (cost - bonus)));
    }
    BindPlay(GachaPayment::Stone, d, playCount);
    auto open = OpenPopup();
    co_await open;
}
