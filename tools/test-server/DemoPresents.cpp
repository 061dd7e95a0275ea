#include "DemoPresents.h"

#include <algorithm>
#include <string>

#include "data/player/ObjectType.h"
#include "platform/device/DateTimeOffset.h"

namespace DemoPresents {
namespace {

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

// The serial number of a granted record: far above the new player's own.
std::int64_t GrantSN(std::int64_t userSN, std::int64_t mailSN) {
    return userSN * 1000 + 900 + mailSN;
}

bool Has(const std::vector<std::int64_t>& received, std::int64_t mailSN) {
    return std::find(received.begin(), received.end(), mailSN) != received.end();
}

void Add(ReceivedPresents& res, std::int64_t userSN, const Present& p) {
    const auto sn = GrantSN(userSN, p.MailSN);
    if (p.Kind == ObjectType::Weapon) {
        if (!res.Weapons) res.Weapons.emplace();
        res.Weapons->push_back(std::make_shared<WeaponData>(WeaponData{sn, p.ItemID, 1, 0}));
    } else {
        if (!res.Items) res.Items.emplace();
        res.Items->push_back(std::make_shared<ItemData>(ItemData{sn, p.ItemID, 1, static_cast<std::int32_t>(p.Kind)}));
    }
}

}  // namespace

RecordList<PresentBoxData> Box(const std::vector<std::int64_t>& received, plat::DateTime now) {
    RecordList<PresentBoxData> box;
    const plat::DateTimeOffset sent(now.AddDays(-1), 0);
    for (const auto& p : kPresents)
        box.push_back(
            std::make_shared<PresentBoxData>(PresentBoxData{p.MailSN, p.ItemID, 1, static_cast<std::int32_t>(p.Kind),
                                                            std::string(p.Message), Has(received, p.MailSN), sent}));
    return box;
}

std::shared_ptr<ReceivedPresents> Receive(std::int64_t userSN, std::vector<std::int64_t>& received,
                                          std::int64_t mailSN) {
    auto res = std::make_shared<ReceivedPresents>();
    bool any = false;
    for (const auto& p : kPresents) {
        if ((mailSN >= 0 && p.MailSN != mailSN) || Has(received, p.MailSN)) continue;
        Add(*res, userSN, p);
        received.push_back(p.MailSN);
        any = true;
    }
    return any ? res : nullptr;
}

void Grant(StartRes& snapshot, std::int64_t userSN, const std::vector<std::int64_t>& received) {
    ReceivedPresents all;
    for (const auto& p : kPresents)
        if (Has(received, p.MailSN)) Add(all, userSN, p);
    if (all.Weapons)
        for (const auto& w : *all.Weapons) snapshot.Weapons.push_back(w);
    if (all.Items)
        for (const auto& item : *all.Items) {
            auto held = std::find_if(snapshot.Items.begin(), snapshot.Items.end(),
                                     [&](const auto& h) { return h && h->ItemID == item->ItemID; });
            if (held != snapshot.Items.end())
                (*held)->Count += item->Count;
            else
                snapshot.Items.push_back(item);
        }
}

}  // namespace DemoPresents
