#pragma once

#include <string>
#include <string_view>

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Toggle.h"

// The host's buff selection, placed on the inn page; one button per kind of buff.
class OlbrinBuffSelectPopup : public plat::Component {
  public:
    plat::Ref<plat::Toggle> Toggle1, Toggle2, Toggle3, Toggle4;

    // 1 equipment drops, 2 money, 3 experience, 4 gacha tickets.
    plat::Task<> EffectSelect(int no);
    // The second road: the confirmation of the first kind whose toggle is on; none on, nothing.
    plat::Task<> Ok();
    void Cancel();
};

// The check of one kind: the normal or the double buff. BuffType is the kind's normal offer
// (1 experience, 2 equipment drops, 3 money, 4 gacha tickets).
class HouseBffSelectCheckPopup : public plat::Component {
  public:
    int BuffType = 0;

    // 1 the normal buff, 2 the double: the payment by the free use when one is left, else by a ticket.
    plat::Task<> Ok(int payType);
    plat::Task<> Double();
    void Apply();
    void Cancel();

    // The check template of a kind, normal or double; empty for another kind.
    static std::string CheckTemplate(int buffType, bool isDouble);
};
