/*
 * Runs the inn page from the server's answers. Init settles the training, then fetches the house
 * and the buff state, stores each in UserManager and ends in Refresh, which redraws the page from
 * those stored records. Later actions such as LevelUp follow the same path: call the server,
 * change the records, then Refresh. The order matters, since the drawing steps read the house, its
 * level rows and the slot lists without fetching them. Start only wires the buttons and finds the
 * bubble's parts.
 */
#include "inn/HouseManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>

#include "data/master/ClientUnitData.h"
#include "data/master/ConstData.h"
#include "data/player/HouseBuffData.h"
#include "data/player/PlayerData.h"
#include "data/player/TrainingData.h"
#include "data/player/TrainingRentData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/AtlasManager.h"
#include "foundation/SoundManager.h"
#include "inn/HouseEffectPopup.h"
#include "inn/HouseExpResultPopup.h"
#include "inn/HouseFukidashi.h"
#include "inn/HouseRentReleasePopup.h"
#include "inn/PassiveSteps.h"
#include "net/GameTime.h"
#include "net/InnService.h"
#include "net/OrFailed.h"
#include "party/PartyWidgets.h"
#include "platform/device/DateTimeOffset.h"
#include "platform/log/Log.h"
#include "shell/HomeManager.h"
#include "shell/Neighbour.h"
#include "shell/UIManager.h"

namespace {

template <class Slots>
bool Holds(const Slots& slots, std::int64_t unitSN) {
    // Empty entries in the list are passed over. Searching for 0 would match a vacant slot, so
    // callers ask only for real unit numbers.
    return std::any_of(slots.begin(), slots.end(), [&](const auto& s) { return s && s->UnitSN == unitSN; });
}

template <class Slots>
bool AnyPlaced(const Slots* slots) {
    // A null pointer stands for a list the server did not send and counts as nothing placed. A
    // slot with unit number 0 is vacant.
    return slots && std::any_of(slots->begin(), slots->end(), [](const auto& s) { return s && s->UnitSN > 0; });
}

// Logs the failure the way the inn reports server trouble and ends the start.
[[noreturn]] void Fail(const std::string& what) {
    plat::log::Error(fmt::format("サーバーエラー : {0}", what));
    // The throw is what lets Init use an answer right after its null check without a further
    // branch.
    throw HouseStartError(what);
}

// "{0:00}" of a signed whole number.
std::string TwoDigits(long long value) {
    // The sign is written apart because a width of two would count it: -5 under "{:02}" stays
    // "-5", while this gives "-05".
    return fmt::format("{}{:02}", value < 0 ? "-" : "", std::llabs(value));
}

}  // namespace

bool HouseManager::InAnySlot(std::int64_t unitSN) {
    return Holds(UserManager::Training, unitSN) || Holds(UserManager::TrainingRent, unitSN);
}

void HouseManager::Start() {
    Neighbour<IHouseManager>::Register(plat::Ref<HouseManager>(this));
    // Each listener holds this reference and tests it before use, because a click handler can
    // outlive the call that added it.
    plat::Ref<HouseManager> self(this);
    if (BuildButton)
        BuildButton->Clicked().AddListener([self] {
            if (self) self->LevelUp().Forget();
        });
    const plat::Ref<plat::Button> residents[] = {ResidentButton1, ResidentButton2, ResidentButton3, ResidentButton4};
    const plat::Ref<plat::Button> rents[] = {RentButton1, RentButton2, RentButton3, RentButton4};
    // The index is captured by value, and the slot's open flag is read at the click, not here. A
    // slot that LevelUp opens later therefore answers its button without new wiring.
    for (int i = 0; i < 4; ++i) {
        if (residents[i])
            residents[i]->Clicked().AddListener([self, i] {
                const auto& slots = UserManager::Training;
                if (self && i < static_cast<int>(slots.size()) && slots[i] && slots[i]->IsOpen)
                    self->PopupUnitList(1, i).Forget();
            });
        if (rents[i])
            rents[i]->Clicked().AddListener([self, i] {
                const auto& slots = UserManager::TrainingRent;
                // A rent slot needs two things open, the slot itself and the house's rent; a
                // resident slot needs only its own flag.
                if (self && i < static_cast<int>(slots.size()) && slots[i] && slots[i]->IsOpen && UserManager::House &&
                    UserManager::House->IsOpen)
                    self->PopupUnitList(2, i).Forget();
            });
    }
    if (GoddessButton)
        GoddessButton->Clicked().AddListener([self] {
            if (self && self->fukidashi) self->fukidashi->WindowOpen().Forget();
        });
    ResolveBubble();
}

void HouseManager::OnDestroy() {
    Neighbour<IHouseManager>::Unregister(this);
}

// The bubble's third child's third child is the text of battles left; the bubble carries the button.
void HouseManager::ResolveBubble() {
    if (!FukidashiObject) return;
    auto t = FukidashiObject->GetTransform();
    // Both child counts are checked before the third child is taken, so a bubble laid out
    // differently leaves _timecount unset.
    if (t->ChildCount() > 2 && t->GetChild(2)->ChildCount() > 2)
        _timecount = t->GetChild(2)->GetChild(2)->GetGameObject()->GetComponent<plat::Text>();
    ff = FukidashiObject->GetComponent<plat::Button>();
}

plat::Task<> HouseManager::Init() {
    // The flag is cleared on every start and set again below only if an ended rent still held a
    // unit.
    IsRentFinish = false;
    auto check = Service::OrFailed(Service::TrainingCheckTime1());
    TrainingResult = co_await check;
    if (!TrainingResult) Fail("TrainingCheckTime1");
    // The stored slot lists are replaced only when the settlement has at least one unit placed.
    // Otherwise they stay as they are and no experience popup is tried.
    if (AnyPlaced(TrainingResult->Training ? &*TrainingResult->Training : nullptr) ||
        AnyPlaced(TrainingResult->TrainingRent ? &*TrainingResult->TrainingRent : nullptr)) {
        // Static empty lists let the references below bind to something lasting when the server
        // left one list out.
        static const RecordList<TrainingData> noResidents;
        static const RecordList<TrainingRentData> noRents;
        const auto& residents = TrainingResult->Training ? *TrainingResult->Training : noResidents;
        const auto& rents = TrainingResult->TrainingRent ? *TrainingResult->TrainingRent : noRents;
        // The party screen's in-training marks follow the settlement.
        for (const auto& s : UserManager::Training)
            if (s && s->UnitSN > 0 && !Holds(residents, s->UnitSN) && !Holds(rents, s->UnitSN))
                HenseiUnitOrganizationChange(s->UnitSN, false);
        // Both passes over the old slots must come before the lists are overwritten, as they find
        // units that have left. A unit that moved from a resident to a rent slot is in the new
        // lists and keeps its mark.
        for (const auto& s : UserManager::TrainingRent)
            if (s && s->UnitSN > 0 && !Holds(residents, s->UnitSN) && !Holds(rents, s->UnitSN))
                HenseiUnitOrganizationChange(s->UnitSN, false);
        UserManager::Training = residents;
        UserManager::TrainingRent = rents;
        for (const auto& s : residents)
            if (s && s->UnitSN > 0) HenseiUnitOrganizationChange(s->UnitSN, true);
        for (const auto& s : rents)
            if (s && s->UnitSN > 0) HenseiUnitOrganizationChange(s->UnitSN, true);
        // The popup is awaited, so the house request below starts only after TrainigResult has
        // finished.
        co_await TrainigResult();
    }
    auto houseGet = Service::OrFailed(Service::HouseGet());
    auto house = co_await houseGet;
    if (!house) Fail("HouseGet");
    UserManager::House = house;
    currentHouse_1 = house;
    // With the rent over, the rent slots are vacated in the local records. This works on the lists
    // stored by the settlement above and comes before Refresh, which would otherwise draw the
    // departed units.
    if (!house->IsOpen) {
        const auto never = plat::DateTime::Parse("1900-01-01 00:00:00");
        for (const auto& s : UserManager::TrainingRent) {
            if (!s) continue;
            if (s->UnitSN > 0) {
                IsRentFinish = true;
                HenseiUnitOrganizationChange(s->UnitSN, false);
            }
            s->UnitSN = 0;
            s->SetDate = never;
        }
    }
    auto buffGet = Service::OrFailed(Service::HouseBuffGet());
    const auto buff = co_await buffGet;
    if (!buff) Fail("HouseBuffGet");
    // The result code is checked before the body is read; a nonzero code ends the start with that
    // number as its message.
    if (buff->Result != 0) Fail(std::to_string(buff->Result));
    const auto res = buff->ResAs<HouseBuffGetRes>();
    if (!res || !res->HouseBuff) Fail("HouseBuffGet");
    UserManager::HouseBuff = res->HouseBuff;
    // The host's animation depends on the buff record, so it is chosen only after the record is
    // stored.
    Goddess();
    co_await Refresh();
}

plat::Task<> HouseManager::TrainigResult() {
    if (!TrainingResult) co_return;
    // An absent list counts as no gain. One slot with added experience in either list is enough to
    // show the popup.
    const auto gained = [](const auto& list) {
        return list && std::any_of(list->begin(), list->end(), [](const auto& s) { return s && s->AddExp > 0; });
    };
    if (!gained(TrainingResult->Training) && !gained(TrainingResult->TrainingRent)) co_return;
    auto place = PassiveSteps::Place<HouseExpResultPopup>(std::string(kExpResultPopup));
    const auto popup = co_await place;
    if (!popup) co_return;
    co_await popup->Init(TrainingResult);
}

plat::Task<> HouseManager::Refresh() {
    if (auto ui = UIManager::Instance()) {
        auto check = ui->VersionPopUp(false);
        // When the version check answers true, the redraw stops before anything on the page is
        // touched.
        if (co_await check) co_return;
    }
    HousePopupGoList.clear();
    if (fukidashi) fukidashi->Init();
    const auto table = ClientHouseData_1::Instance();
    currentHouseData_1 = table->Find(UserManager::House->Level);
    // A level without a row is an error here, since the steps below dereference the current row.
    if (!currentHouseData_1) throw HouseStartError(fmt::format("no inn row for level {}", UserManager::House->Level));
    // At the top level the next row is the current one, which RebuildButton takes as the sign that
    // nothing is left to build. With a maximum of 10, level 9 looks up row 10, while level 10
    // keeps its own row. A missing next row is treated the same way.
    nextHouseData_1 = currentHouseData_1->HouseLevel <= ConstData::HouseMaxLevel - 1
                          ? table->Find(UserManager::House->Level + 1)
                          : currentHouseData_1;
    if (!nextHouseData_1) nextHouseData_1 = currentHouseData_1;
    // The loop stops at the shorter of records and widgets. The slots are started without being
    // awaited, so they may still be drawing when Refresh goes on.
    for (int i = 0; i < static_cast<int>(UserManager::Training.size()) && i < static_cast<int>(TrainingSlot.size());
         ++i)
        if (TrainingSlot[i]) TrainingSlot[i]->ResidentInit(UserManager::Training[i]).Forget();
    for (int i = 0;
         i < static_cast<int>(UserManager::TrainingRent.size()) && i < static_cast<int>(TrainingRentSlot.size()); ++i)
        if (TrainingRentSlot[i]) TrainingRentSlot[i]->RentInit(UserManager::TrainingRent[i]).Forget();
    RebuildButton();
    RentTime();
    // The building comes last because it waits for loads; the button and the rent time are already
    // drawn by then.
    co_await CurrentDetail();
}

void HouseManager::RebuildButton() {
    // The two references point to the same row only when Refresh found no higher level.
    const bool top = currentHouseData_1.Get() == nextHouseData_1.Get();
    // The rank is compared only below the top level. If the next row asks for rank 20, a player at
    // 19 gets the cost text and a disabled button; at 20 the button and the badge come on.
    const bool short_ = !top && UserManager::Player->Level < nextHouseData_1->PlayerRank;
    if (BuildButton) BuildButton->SetInteractable(!top && !short_);
    party::Show(KaichikuTextOn, !short_);
    party::Show(KaichikuTextOff, short_);
    if (short_) party::SetText(BuildCost, fmt::format(fmt::runtime(kBuildCost), nextHouseData_1->PlayerRank));
    party::Enable(Badge, !top && !short_);
}

// Whole hours and minutes left of the day's rent, truncated toward zero; negative once it is over.
void HouseManager::RentTime() {
    const bool open = UserManager::House->IsOpen;
    party::Show(RentButton, !open);
    party::Show(RentFilter, !open);
    if (!open) return;
    const auto game = GameTime::Instance();
    // The game's clock is preferred, and the platform's own clock serves when there is no
    // GameTime.
    const auto now = game ? plat::DateTimeOffset(game->Now()) : plat::DateTimeOffset::Now();
    const auto remaining = UserManager::House->OpenDate.AddDays(1) - now;
    // Full days are folded into the hours. Exactly one day left is 1 day and 0 hours and shows
    // "24:00"; a rent opened at 10:00 shows "01:30" at 08:30 the next day.
    const long long hours = static_cast<long long>(remaining.Days()) * 24 + remaining.Hours();
    party::SetText(RentRemainTime, fmt::format("{}:{}", TwoDigits(hours), TwoDigits(remaining.Minutes())));
}

plat::Task<> HouseManager::CurrentDetail() {
    const auto row = ClientHouseData_1::Instance()->Find(UserManager::House->Level);
    if (!row) co_return;
    co_await party::SetSprite(BackGroundImage, kHouseAtlas, row->BackGround);
    // The old building goes before the new one is loaded, and the reference is emptied with it, so
    // an early return below leaves no reference to a destroyed object.
    if (HouseObj) plat::Destroy(HouseObj);
    HouseObj = {};
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    auto load = loader->Load<plat::Template>(row->HousePrefab);
    const auto prefab = co_await load;
    HouseObj = plat::Instantiate(*prefab, _transform);
    HouseObj->GetTransform()->SetAsFirstSibling();
    auto building = HouseObj->GetTransform();
    // The resident's picture is the first child of the building's first child. A prefab without
    // that nesting is shown without a resident.
    if (building->ChildCount() == 0 || building->GetChild(0)->ChildCount() == 0) co_return;
    auto image = building->GetChild(0)->GetChild(0)->GetGameObject()->GetComponent<plat::Image>();
    if (!image) co_return;
    // The picture follows the first resident slot only; no list, an empty entry or a vacant slot
    // all give 0 and hide it.
    const auto sn = UserManager::Training.empty() || !UserManager::Training[0] ? 0 : UserManager::Training[0]->UnitSN;
    if (sn <= 0) {
        image->SetEnabled(false);
        co_return;
    }
    image->SetEnabled(true);
    // An exception while finding or loading the picture hides the image, so the building stays and
    // the caller's redraw still completes.
    try {
        const auto unit = UserManager::GetUnit(sn);
        const auto standing = ClientUnitData::Instance()->Find(unit->UnitID)->Standing;
        co_await party::SetSprite(image, kStandingAtlas, standing);
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("HouseManager: no standing unit for slot 1: {}", e.what()));
        image->SetEnabled(false);
    }
}

plat::Task<> HouseManager::LevelUp() {
    plat::log::Info("Level");
    auto panel = PassiveSteps::RaisePanel();
    // The conditions behind the button are checked again on the tap, since the button shows only
    // the state of the last redraw.
    if (UserManager::House->Level >= ConstData::HouseMaxLevel) co_return;
    const auto next = ClientHouseData_1::Instance()->Find(UserManager::House->Level + 1);
    if (!next || UserManager::Player->Level < next->PlayerRank) co_return;
    auto call = Service::OrFailed(Service::HouseLevelUp());
    const auto answer = co_await call;
    if (!answer) co_return;
    // A missing answer and a refusal both end here, before the local level or any slot has
    // changed.
    if (answer->Result != 0) {
        plat::log::Error(fmt::format("サーバーエラー : {0}", answer->Result));
        co_return;
    }
    // The level is raised locally before Refresh, which looks up the rows and the building by this
    // number.
    UserManager::House->Level += 1;
    // The slot of the new level's count opens at once; the next settlement brings the server's flags.
    const int index = next->ResidentSlot - 1;
    // ResidentSlot counts from one, so 3 opens index 2, in the resident list and the rent list
    // alike.
    if (index >= 0 && index < static_cast<int>(UserManager::Training.size()) && UserManager::Training[index])
        UserManager::Training[index]->IsOpen = true;
    else
        plat::log::Error(fmt::format("HouseManager: no resident slot {} to open", next->ResidentSlot));
    if (index >= 0 && index < static_cast<int>(UserManager::TrainingRent.size()) && UserManager::TrainingRent[index])
        UserManager::TrainingRent[index]->IsOpen = true;
    if (auto sound = SoundManager::Instance()) sound->PlaySystemVoice(kLevelUpVoice);
    // The page is redrawn first, so the result popup opens over the new level.
    co_await Refresh();
    auto place = PassiveSteps::Place<HouseLevelUpResultPopup>(std::string(kLevelUpPopup));
    const auto popup = co_await place;
    if (popup) co_await popup->Init();
}

// The address is a view held across awaits, so it must point to lasting text; both callers pass
// static constants. The local panel keeps what RaisePanel returned until the coroutine ends.
plat::Task<> HouseManager::OpenUnder(std::string_view address, bool rent) {
    auto panel = PassiveSteps::RaisePanel();
    if (rent) {
        auto place = PassiveSteps::Place<HouseRentReleasePopup>(std::string(address));
        const auto popup = co_await place;
        if (popup) co_await popup->Init();
    } else {
        // The leading colons name the popup class, because inside HouseManager the plain name
        // means the method HouseEffectPopup.
        auto place = PassiveSteps::Place<::HouseEffectPopup>(std::string(address));
        const auto popup = co_await place;
        if (popup) co_await popup->Init();
    }
}

plat::Task<> HouseManager::HouseEffectPopup() {
    return OpenUnder(kEffectPopup, false);
}

plat::Task<> HouseManager::RentPopup() {
    return OpenUnder(kRentPopup, true);
}

void HouseManager::Goddess() {
    _simpleAnimation = Megami ? Megami->GetComponent<plat::Animation>() : plat::Ref<plat::Animation>();
    if (!_simpleAnimation) {
        plat::log::Error("HouseManager: the host has no animation");
        return;
    }
    const auto& buff = UserManager::HouseBuff;
    // A running buff comes first, then a free use or a ticket, then sleep. No uses but one ticket
    // gives "Normal". "Sleep" is chosen under the same condition that hides the bubble in
    // HouseFukidashi::Init.
    const char* state = buff && buff->IsUsed ? "Buff"
                        : (buff && buff->UseCount > 0) || UserManager::ItemCheck(ConstData::HouseTicketID) > 0
                            ? "Normal"
                            : "Sleep";
    _simpleAnimation->Play(state);
}
