/*
 * Shows one present and carries out its single receipt. Init fills the row from the box data and
 * the matching master table, and works out the time left. A tap on Receive runs GetItem, which
 * asks the server, applies the answer, moves the row into the history and then tells the box
 * through OnGetItem. The home panel is raised for that whole course and is handed on to the rank
 * step at the end.
 */
#include "home/PresentDetail.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "data/master/ClientItemData.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ConstData.h"
#include "data/player/ObjectType.h"
#include "foundation/ScopeGuard.h"
#include "home/PresentReceipt.h"
#include "net/HomeService.h"
#include "net/OrFailed.h"
#include "party/PartyWidgets.h"
#include "platform/log/Log.h"
#include "platform/ui/Sprite.h"
#include "shell/HomeManager.h"

namespace {

// Does nothing when there is no HomeManager.
void Panel(bool raised) {
    if (auto home = HomeManager::Instance()) home->SetPanel(raised);
}

// Name and Thumbnail are copies, so they outlast the table lookup; IconAtlas only views one of
// ConstData's atlas names.
struct Look {
    std::string Name;
    int Rarerity = 0;
    std::string Thumbnail;
    std::string_view IconAtlas;
};

// The table row of a present kind; nothing for a kind the box does not show.
std::optional<Look> LookOf(const PresentBoxData& data) {
    const auto kind = static_cast<ObjectType>(data.ObjectType);
    // Weapons are looked up in the item table too and differ from items just in the icon atlas. A
    // kind not listed returns nothing without a log, while a listed kind whose row is missing
    // breaks out to the error below.
    switch (kind) {
        case ObjectType::Item:
        case ObjectType::BreakThrogh:
        case ObjectType::Cash:
        case ObjectType::Coin:
        case ObjectType::GachaTicket:
        case ObjectType::Weapon: {
            const auto items = ClientItemData::Instance();
            const auto row = items ? items->Find(data.ItemID) : nullptr;
            if (!row) break;
            return Look{row->Name, row->Rarerity, row->Thumbnail,
                        kind == ObjectType::Weapon ? ConstData::WeaponIconAtlas : ConstData::ItemIconAtlas};
        }
        case ObjectType::Unit: {
            const auto units = ClientUnitData::Instance();
            const auto row = units ? units->Find(data.ItemID) : nullptr;
            if (!row) break;
            return Look{row->Name, row->Rarerity, row->Thumbnail, ConstData::UnitIconAtlas};
        }
        default:
            return std::nullopt;
    }
    plat::log::Error(fmt::format("PresentDetail: present {} names {} {}, which no table holds", data.MailSN,
                                 data.ObjectType, data.ItemID));
    return std::nullopt;
}

}  // namespace

std::string PresentDetail::LimitText(const plat::DateTimeOffset& sent, const plat::DateTimeOffset& now,
                                     double* limitTime) {
    // Sent 5 days and 6 hours ago, a present has 594 hours left: 594 / 24 = 24.75, shown as 24
    // days. With 11.5 hours left it shows 11 hours, and exactly 24 hours counts as 1 day.
    const double hours = (sent.AddDays(kKeepDays) - now).TotalHours();
    const double shown = hours >= 24 ? std::floor(hours / 24) : std::floor(hours);
    // The bare number, without its unit: 5 may stand for days or for hours.
    if (limitTime) *limitTime = shown;
    const auto number = static_cast<long long>(shown);
    return hours >= 24 ? fmt::format("あと{0}日", number) : fmt::format("あと{0}時間", number);
}

plat::Task<> PresentDetail::Init(std::shared_ptr<PresentBoxData> data, std::function<void()> onGetItem) {
    if (!data) co_return;
    mailSN = data->MailSN;
    party::SetText(Message, data->Message.value_or(""));
    party::SetText(Count, std::to_string(data->Count));
    // Without a look the name, images and time left keep what the template gave them, but the
    // message, count and received state are still set.
    if (const auto look = LookOf(*data)) {
        party::SetText(Name, look->Name);
        auto frame = party::SetSprite(Frame, ConstData::CommonIconAtlas, ConstData::ItemRarerityFrame(look->Rarerity));
        co_await frame;
        auto icon = party::SetSprite(Icon, look->IconAtlas, look->Thumbnail);
        co_await icon;
        party::SetText(Limit, LimitText(data->SendDate, plat::DateTimeOffset::Now(), &LimitTime));
    }
    OnGetItem = std::move(onGetItem);
    if (data->State) ShowReceived();
}

// Shared by Init, for presents already received, and by the box's receive-all.
void PresentDetail::ShowReceived() {
    if (Receive) Receive->SetInteractable(false);
    party::Show(Limit_GO, false);
}

plat::Task<> PresentDetail::GetItem() {
    Panel(true);
    // Lowers the panel again on every early return below, until HandOn passes that duty on.
    ScopeGuard panel([] { Panel(false); });
    // Off before the request goes out, so a second tap can't send the same receipt again.
    if (Receive) Receive->SetInteractable(false);
    // The id is -1 until Init has set it.
    if (mailSN < 0) co_return;
    auto self = plat::Ref<PresentDetail>(this);
    auto call = Service::OrFailed(Service::PresentReceive(mailSN));
    const auto [res, code] = co_await call;
    plat::log::Info("PresentReceive");
    if (!self) co_return;
    // Only a success is applied: a refusal may still carry a body.
    if (!res || code != 0) {
        plat::log::Error(fmt::format("PresentReceive: present {} was not received ({})", mailSN, code));
        // The present is still unreceived, so the player may try again.
        if (Receive) Receive->SetInteractable(true);
        co_return;
    }
    // The receipt is applied before the row moves, so the history doesn't show a present whose
    // result is still being worked in.
    auto apply = PresentReceipt::Apply(*res);
    co_await apply;
    if (!self) co_return;
    // The box's own history first: with a second box open the scene path would lead to the other one.
    auto target = History;
    if (!target)
        if (auto history = plat::GameObject::Find(kHistoryPath)) target = history->GetTransform();
    // If no history list is found, the row stays in its own list and just goes to the end.
    if (target) GetTransform()->SetParent(target, false);
    GetTransform()->SetAsLastSibling();
    party::Show(Limit_GO, false);
    // Must follow the move: the box counts the rows left in its present list, and this one would
    // still be among them.
    if (OnGetItem) OnGetItem();
    panel.HandOn();  // the rank step lowers it
    auto rank = PresentReceipt::RankStep(*res);
    co_await rank;
}

plat::Template PresentDetail::Prefab() {
    return plat::Template{std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                              auto row = root->AddComponent<PresentDetail>();
                              row->Name = party::Widget<plat::Text>(root, "Name");
                              row->Message = party::Widget<plat::Text>(root, "Message");
                              row->Count = party::Widget<plat::Text>(root, "Count");
                              row->Frame = party::Widget<plat::Image>(root, "Frame");
                              row->Icon = party::Widget<plat::Image>(root, "Icon");
                              row->Limit_GO = party::Child(root, "Limit");
                              // The text sits under "Limit", so hiding Limit_GO hides it as well.
                              row->Limit = party::Widget<plat::Text>(row->Limit_GO, "LimitText");
                              row->Receive = party::Widget<plat::Button>(root, "Receive");
                              // The listener holds a reference and checks it, because the click
                              // may come after the row is gone.
                              row->Receive->Clicked().AddListener([row] {
                                  if (row) row->GetItem().Forget();
                              });
                          }};
}
