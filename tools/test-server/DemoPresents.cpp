/*
 * Serves one box from two sources: a fixed table of starting presents, of which the account keeps
 * just the received numbers, and the mails stored in the account. Receiving goes through both
 * lists in the same way but books them differently. A starting present is rebuilt by Grant for
 * each snapshot, while a mail is added to the account's totals once and marked received.
 */
#include "DemoPresents.h"

#include <algorithm>
#include <string>

#include "data/master/ClientItemData.h"
#include "data/player/ObjectType.h"
#include "net/Result.h"
#include "platform/device/DateTimeOffset.h"

namespace DemoPresents {
namespace {

constexpr auto kPresentNotFound = static_cast<std::int16_t>(Result::PresentNotFound);
// Later mails count up from here, clear of the starting presents' 1 to 3, because Receive looks
// for one number in both lists.
constexpr std::int64_t kFirstMailSN = 1000;

struct Present {
    std::int64_t MailSN;
    std::int32_t ItemID;
    ObjectType Kind;
    const char* Message;
};

constexpr Present kPresents[] = {
    {1, 200001, ObjectType::GachaTicket, "ようこそ！ガチャチケットをどうぞ"},
    {2, 200002, ObjectType::BreakThrogh, "R覚醒チケットをどうぞ"},
    {3, 5010, ObjectType::Weapon, "見習いの腕輪をどうぞ"},
};

// The serial number of a granted starting present: far above the new player's own.
std::int64_t GrantSN(std::int64_t userSN, std::int64_t mailSN) {
    // User 7 receiving present 2 gets 7 * 1000 + 900 + 2 = 7902. The number depends on nothing
    // else, so Receive and Grant give the same present the same one.
    return userSN * 1000 + 900 + mailSN;
}

bool Has(const std::vector<std::int64_t>& received, std::int64_t mailSN) {
    return std::find(received.begin(), received.end(), mailSN) != received.end();
}

void Add(ReceivedPresents& res, std::int64_t userSN, const Present& p) {
    const auto sn = GrantSN(userSN, p.MailSN);
    if (p.Kind == ObjectType::Weapon) {
        // The lists are optional and are made on the first record, so a kind that was not granted
        // stays unset.
        if (!res.Weapons) res.Weapons.emplace();
        res.Weapons->push_back(std::make_shared<WeaponData>(WeaponData{sn, p.ItemID, 1, 0}));
    } else {
        if (!res.Items) res.Items.emplace();
        res.Items->push_back(std::make_shared<ItemData>(ItemData{sn, p.ItemID, 1, static_cast<std::int32_t>(p.Kind)}));
    }
}

// A later mail's grant goes into the account's own totals: stones, coins or items by id.
void Credit(DemoAccount& account, DemoMail& mail, ReceivedPresents& res) {
    mail.Received = true;
    // Kind was copied from the item table when the mail was sent. Stones and coins have totals of
    // their own; all other kinds are counted by item id.
    switch (static_cast<ObjectType>(mail.Kind)) {
        case ObjectType::Cash:
            account.BonusCash += mail.Count;
            break;
        case ObjectType::Coin:
            account.CoinsEarned += mail.Count;
            break;
        default:
            Demo::Entry(account.ItemsEarned, mail.ItemID, 0) += mail.Count;
            break;
    }
    if (!res.Items) res.Items.emplace();
    // This record tells the client what arrived, for stones and coins too. What the account keeps
    // is the total raised above.
    res.Items->push_back(
        std::make_shared<ItemData>(ItemData{Demo::NextSN(account), mail.ItemID, mail.Count, mail.Kind}));
}

// Receives one present (mailSN) or every present not yet received (mailSN < 0); nothing when none was there.
std::shared_ptr<ReceivedPresents> Receive(DemoAccount& account, std::int64_t mailSN) {
    // With mailSN 2 the loops skip every other number; with a negative one they skip just what was
    // received before. The number is noted right after the grant, so asking again finds nothing
    // and returns null.
    auto res = std::make_shared<ReceivedPresents>();
    bool any = false;
    for (const auto& p : kPresents) {
        if ((mailSN >= 0 && p.MailSN != mailSN) || Has(account.PresentsReceived, p.MailSN)) continue;
        Add(*res, account.UserSN, p);
        account.PresentsReceived.push_back(p.MailSN);
        any = true;
    }
    for (auto& mail : account.Mails) {
        if ((mailSN >= 0 && mail.MailSN != mailSN) || mail.Received) continue;
        Credit(account, mail, *res);
        any = true;
    }
    return any ? res : nullptr;
}

template <class Res>
std::shared_ptr<Res> As(const std::shared_ptr<ReceivedPresents>& granted) {
    auto res = std::make_shared<Res>();
    // Copies just the ReceivedPresents part that the response types share. A null grant leaves the
    // response empty, which is how receiving all from an empty box is answered.
    if (granted) static_cast<ReceivedPresents&>(*res) = *granted;
    return res;
}

}  // namespace

std::optional<ProtocolRes> Answer(const std::shared_ptr<IProtocol>& req, DemoCall& call) {
    if (ProtocolCast<PresentBoxGetReq>(req)) {
        auto res = std::make_shared<PresentBoxGetRes>();
        res->Presents = Box(call.Account, call.Now);
        return Demo::Reply(0, res);
    }
    if (const auto one = ProtocolCast<PresentReceiveReq>(req)) {
        // Receive takes a negative number as "all", so it must not get through from a request for
        // one present.
        if (one->MailSN < 0) return Demo::Reply(kPresentNotFound);
        const auto granted = Receive(call.Account, one->MailSN);
        if (!granted) return Demo::Reply(kPresentNotFound);
        call.Changed = true;
        return Demo::Reply(0, As<PresentReceiveRes>(granted));
    }
    if (ProtocolCast<PresentAllReceiveReq>(req)) {
        const auto granted = Receive(call.Account, -1);
        // Nothing left to receive is a success here, with Changed false, unlike the request for a
        // single present.
        call.Changed = granted != nullptr;
        return Demo::Reply(0, As<PresentAllReceiveRes>(granted));
    }
    return std::nullopt;
}

void Send(DemoAccount& account, std::int32_t itemID, std::int32_t count, const std::string& message,
          plat::DateTime now) {
    const auto items = ClientItemData::Instance();
    const auto row = items ? items->Find(itemID) : nullptr;
    if (!row || count <= 0) return;
    // The first mail gets 1000, the next 1001. This relies on the list staying in the order of
    // sending, with the highest number last.
    const auto sn = account.Mails.empty() ? kFirstMailSN : account.Mails.back().MailSN + 1;
    account.Mails.push_back({sn, itemID, count, row->ObjectType, message, now.Ticks(), false});
}

RecordList<PresentBoxData> Box(const DemoAccount& account, plat::DateTime now) {
    RecordList<PresentBoxData> box;
    // Worked out from now on each call, so the starting presents show as a day old whenever the
    // box is opened.
    const plat::DateTimeOffset sent(now.AddDays(-1), 0);
    for (const auto& p : kPresents)
        box.push_back(std::make_shared<PresentBoxData>(
            PresentBoxData{p.MailSN, p.ItemID, 1, static_cast<std::int32_t>(p.Kind), std::string(p.Message),
                           Has(account.PresentsReceived, p.MailSN), sent}));
    // Send stored plain ticks, which are read back here as UTC with a zero offset.
    for (const auto& m : account.Mails)
        box.push_back(std::make_shared<PresentBoxData>(
            PresentBoxData{m.MailSN, m.ItemID, m.Count, m.Kind, m.Message, m.Received,
                           plat::DateTimeOffset(plat::DateTime(m.SentTicks, plat::DateTimeKind::Utc), 0)}));
    return box;
}

void Grant(StartRes& snapshot, std::int64_t userSN, const std::vector<std::int64_t>& received) {
    ReceivedPresents all;
    // Goes by the table, so numbers in the received list that it lacks add nothing.
    for (const auto& p : kPresents)
        if (Has(received, p.MailSN)) Add(all, userSN, p);
    if (all.Weapons)
        for (const auto& w : *all.Weapons) snapshot.Weapons.push_back(w);
    if (all.Items)
        for (const auto& item : *all.Items) {
            // An item already held keeps its record and serial number and just grows: 3 held and 1
            // granted make 4. Without this the snapshot would list the same item twice.
            auto held = std::find_if(snapshot.Items.begin(), snapshot.Items.end(),
                                     [&](const auto& h) { return h && h->ItemID == item->ItemID; });
            if (held != snapshot.Items.end())
                (*held)->Count += item->Count;
            else
                snapshot.Items.push_back(item);
        }
}

}  // namespace DemoPresents
