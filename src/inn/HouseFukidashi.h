#pragma once

#include <string>
#include <string_view>

#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

// The host's speech bubble: the running buff with its uses left, or today's free use and the tickets.
class HouseFukidashi : public plat::Component {
  public:
    static constexpr std::string_view kBuffSelect = "Olbrinbuff_BuffSelect";

    plat::Ref<plat::Text> TitleText, NoText;
    plat::Ref<plat::GameObject> DefaultObj, BuffOnObj;
    plat::Ref<plat::Text> BattleText, BuffNameText, TimeText, RemainText, TicketCountText;

    // Hidden with nothing to offer; shown again by a later redraw that finds something.
    void Init();
    // The running buff's row text with its value; empty without a row.
    static std::string BuffText(int buffID);
    // The host's tap: the buff selection, unless a buff runs.
    plat::Task<> WindowOpen();
};
