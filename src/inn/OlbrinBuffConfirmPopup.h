#pragma once

#include <string_view>

#include "data/master/ClientHouseBuffData.h"
#include "data/master/MasterRef.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"

// The second selection road's confirmation of one kind of buff, normal or premium (double). It writes the
// bubble at once and buys with the manager's pay type; the stone totals come from the server's answer.
class OlbrinBuffConfirmPopup : public plat::Component {
  public:
    static constexpr std::string_view kClone = "OlbrinBuffPopup_Confirm(Clone)";
    static constexpr std::string_view kSelectClone = "OlbrinBuffSelectPopup(Clone)";

    int _bufID = 0;
    bool _premiumCash = false;
    // Set by nothing; no price is read from it.
    MasterRef<ClientHouseBuffData::Data> _buffdata;

    // 1 equipment drops, 2 experience, 3 money, 4 gacha tickets.
    void Init(int selectBuffID);
    void PremiumButton();
    void Cancel();
    plat::Task<> FixButton();

    // The kind's name on the confirmation, and its short label on the bubble; empty for another id.
    static std::string_view KindName(int id);
    static std::string_view BubbleLabel(int typeNo);
};
