#pragma once

#include <string_view>

#include "data/master/ClientHouseBuffData.h"
#include "data/master/MasterRef.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

// The payment of a host buff: what the free use, the ticket or the stones come to, then the purchase.
// PayType: 1 free use, 2 ticket, 3 stones; 11, 12, 13 the same with the upgrade to the double buff.
class OlbrinBuffApplyPopup : public plat::Component {
  public:
    static constexpr std::string_view kSelectClone = "Olbrinbuff_BuffSelect(Clone)";
    static constexpr std::string_view kStoneAlert = "Passive_AlertStone_PopUp";

    int PayType = 0;
    int BuyType = 0;
    MasterRef<ClientHouseBuffData::Data> HouseBuffData;
    plat::Ref<plat::Text> BeforeTicket, AfterTicket, CurrentBonus, AfterBonus, CurrentReal, AfterReal;

    void Init();
    // Only the server's success is applied; the panel comes down and the selection goes on every way out.
    plat::Task<> Apply();
    bool CheckMoney() const;
    void Cancel();

  private:
    bool Short() const;
    void StonePreview(int cost);
};
