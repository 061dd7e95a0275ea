/*
 * The stored login day is the guard: it is set before the ticket and the mission count are given,
 * so a later Start of that day returns false and changes nothing.
 */
#include "DemoLogin.h"

#include <fmt/format.h>

#include "DemoMissions.h"
#include "DemoPresents.h"
#include "data/master/ConstData.h"

namespace DemoLogin {

bool Start(DemoCall& call) {
    auto& account = call.Account;
    const auto today = Demo::DayOf(call.Now);
    if (account.LoginDay == today) return false;
    account.LoginDay = today;
    ++account.LoginDays;
    DemoPresents::Send(account, ConstData::GachaTicketID, 1, fmt::format("ログインボーナス{}日目", account.LoginDays),
                       call.Now);
    Demo::Progress(account, call.Now, DemoMissions::kLogin);
    call.Changed = true;
    return true;
}

}  // namespace DemoLogin
