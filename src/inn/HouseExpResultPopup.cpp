/*
 * Shows what training and rebuilding brought, and brings the player's held data up to date on the
 * way. The training popup takes over the answer's slots, then compares each returned unit with the
 * held one, adds a row for the gain and only then stores the new record. Closing it may first put
 * up the rent notice. The level-up popup reads the inn level already stored in UserManager, so the
 * rebuild must be recorded there before its Init runs.
 */
#include "inn/HouseExpResultPopup.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <string>

#include "data/master/ClientHouseData_1.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ConstData.h"
#include "data/player/HouseData_1.h"
#include "data/player/PlayerData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/SimplePopup.h"
#include "inn/HouseManager.h"
#include "inn/PassiveSteps.h"
#include "party/HenseiManager.h"
#include "party/PartyWidgets.h"
#include "platform/base/Color.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"
#include "shell/HomeManager.h"

namespace {

// False for an absent slot list; empty slots inside the list are passed over.
template <class Slots>
bool Holds(const std::optional<Slots>& slots, std::int64_t unitSN) {
    return slots && std::any_of(slots->begin(), slots->end(), [&](const auto& s) { return s && s->UnitSN == unitSN; });
}

}  // namespace

plat::Task<> HouseExpResultUnit::Init(int type, int UnitID, int levelB, int levelA, int exp) {
    const auto row = ClientUnitData::Instance()->Find(UnitID);
    co_await party::SetSprite(UnitFrame, ConstData::CommonIconAtlas, ConstData::UnitRarerityFrame(row->Rarerity));
    co_await party::SetSprite(UnitIcon, ConstData::UnitIconAtlas, row->Thumbnail);
    co_await party::SetSprite(AttributeFrame, ConstData::CommonIconAtlas,
                              ConstData::AttributeRarerityFrame(row->Rarerity));
    co_await party::SetSprite(AttributeIcon, ConstData::CommonIconAtlas,
                              ConstData::AttributeRarerityIcon(row->Element));
    co_await party::SetSprite(TypeIcon, HouseManager::kHouseAtlas,
                              type == 1 ? "MyHouse_Icon_Resident" : "MyHouse_Icon_Rent");
    party::SetText(LevelBefore, std::to_string(levelB));
    party::SetText(LevelAfter, std::to_string(levelA));
    if (!Exp) co_return;
    // MAX appears only when the unit was at the cap both before and after. A unit that reaches the
    // cap with this training still shows its gain, for example "+50".
    if (levelA < ConstData::UnitLevelCap || levelB < ConstData::UnitLevelCap) {
        Exp->SetText("+" + std::to_string(exp));
        Exp->SetColor(plat::Color::White());
    } else {
        Exp->SetText("MAX");
        Exp->SetColor(plat::Color::Red());
    }
}

plat::Task<> HouseExpResultPopup::Init(std::shared_ptr<TrainingCheckTime1Res> res) {
    co_await PopupBase::Init({});
    // A slot list the answer leaves out keeps the player's present one.
    if (res->Training) UserManager::Training = *res->Training;
    if (res->TrainingRent) UserManager::TrainingRent = *res->TrainingRent;
    auto loader = AssetLoader::Instance();
    std::shared_ptr<plat::Template> row;
    if (loader) {
        auto load = loader->Load<plat::Template>(std::string(HouseExpResultUnit::kTemplate));
        row = co_await load;
    }
    if (res->Units && row) {
        const auto units = *res->Units;
        for (const auto& u : units) {
            if (!u) continue;
            std::shared_ptr<UnitData> old;
            // GetUnit throws for a unit the player does not hold; catching it here lets the
            // remaining units still be handled.
            try {
                old = UserManager::GetUnit(u->UnitSN);
            } catch (const std::exception&) {
                plat::log::Error(fmt::format("HouseExpResultPopup: unit {} is not held; passed over", u->UnitSN));
                continue;
            }
            // The gain is measured against the held record: 100 held and 150 returned gives a row
            // with 50, while an equal or lower value skips the unit altogether, its update
            // included.
            if (old->Exp >= u->Exp) continue;
            auto line = plat::Instantiate(*row, content ? content->GetTransform() : GetTransform());
            auto unitRow = line->GetComponent<HouseExpResultUnit>();
            // Resident slots are looked at first, so a unit found in both lists counts as a
            // resident. A unit in neither gets 0 and its row is not filled, but its record is
            // still updated below.
            const int type = Holds(res->Training, u->UnitSN) ? 1 : Holds(res->TrainingRent, u->UnitSN) ? 2 : 0;
            if (unitRow && type != 0) {
                // A row that fails to fill is logged and does not stop the unit's update or the
                // rows after it.
                try {
                    co_await unitRow->Init(type, u->UnitID, old->Level, u->Level, u->Exp - old->Exp);
                } catch (const std::exception& e) {
                    plat::log::Error(fmt::format("HouseExpResultPopup: unit {} row: {}", u->UnitSN, e.what()));
                }
            }
            // Must come after the row is filled, because the old level and experience are read
            // from the held record.
            UserManager::UpdateUnit(u);
            if (auto hensei = HenseiManager::Instance()) {
                try {
                    co_await hensei->UnitCatalogSet(u);
                } catch (const std::exception& e) {
                    plat::log::Error(
                        fmt::format("HouseExpResultPopup: the catalog keeps unit {}: {}", u->UnitSN, e.what()));
                }
            }
        }
    }
    co_await OpenPopup();
}

plat::Task<> HouseExpResultPopup::Close() {
    auto house = HouseManager::Instance();
    // The notice is placed and its Init awaited before this popup starts to close.
    if (house && house->IsRentFinish) {
        auto place = PassiveSteps::Place<SimplePopup>(std::string(kRentFinish));
        const auto notice = co_await place;
        if (notice) co_await notice->Init({});
    }
    co_await ClosePopup(true);
}

plat::Task<> HouseLevelUpResultPopup::Init() {
    co_await PopupBase::Init({});
    const auto table = ClientHouseData_1::Instance();
    const int level = UserManager::House->Level;
    // The stored level is the one just reached, so at level 3 the rows compared are 2 and 3. A
    // missing row leaves its side's texts untouched.
    const auto before = table->Find(level - 1);
    const auto after = table->Find(level);
    const auto fill = [](const auto& row, const auto& name, const auto& resident, const auto& rent, const auto& exp) {
        if (!row) return;
        party::SetText(name, row->Name);
        // The table may list more slots than the inn can have, so the shown count is capped at the
        // slot maximum.
        party::SetText(resident, std::to_string(std::min(row->ResidentSlot, ConstData::HouseResidentSlotMax)));
        party::SetText(rent, std::to_string(std::min(row->RentSlot, ConstData::HouseRentSlotMax)));
        party::SetText(exp, std::to_string(row->Exp));
    };
    fill(before, BeforeHouseName, BeforeResident, BeforeRent, BeforeExp);
    fill(after, AfterHouseName, AfterResident, AfterRent, AfterExp);
    // Below the top level there is a next rebuild to look for. The badge lights when the player's
    // level meets that row's PlayerRank: with a rank of 20, level 20 lights it and 19 does not.
    // This step only turns the badge on and leaves it as it is otherwise.
    if (after && after->HouseLevel <= ConstData::HouseMaxLevel - 1) {
        const auto next = table->Find(level + 1);
        auto house = HouseManager::Instance();
        if (next && house && UserManager::Player->Level >= next->PlayerRank) party::Enable(house->Badge, true);
    }
    if (auto home = HomeManager::Instance()) home->BadgeCheck();
    co_await OpenPopup();
}

void HouseLevelUpResultPopup::Close() {
    ClosePopup(true).Forget();
}
