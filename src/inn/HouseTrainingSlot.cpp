/*
 * Draws a training slot from either resident or rent data. Both entry points reduce their record
 * to an open flag and a unit serial and share Draw, which settles on the locked, empty or occupied
 * look. Since a slot can be redrawn, the two looks switch the same widgets off and on again.
 */
#include "inn/HouseTrainingSlot.h"

#include <fmt/format.h>

#include <exception>
#include <string>

#include "data/master/ClientExpData.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ConstData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "party/PartyWidgets.h"
#include "platform/log/Log.h"

// Null data returns before any widget is touched, so the slot keeps its previous look.
plat::Task<> HouseTrainingSlot::ResidentInit(std::shared_ptr<TrainingData> data) {
    if (!data) co_return;
    co_await Draw(data->IsOpen, data->UnitSN, false);
}

plat::Task<> HouseTrainingSlot::RentInit(std::shared_ptr<TrainingRentData> data) {
    if (!data) co_return;
    co_await Draw(data->IsOpen, data->UnitSN, true);
}

void HouseTrainingSlot::EmptyLook() {
    party::Enable(UnitIcon, false);
    party::Enable(AttributeFrame, false);
    party::Enable(AttributeIcon, false);
    party::Enable(LevelBg, false);
    party::Show(Level, false);
    if (ExpSlide) ExpSlide->SetFillAmount(0);
    party::Show(Alert, false);
}

plat::Task<> HouseTrainingSlot::Draw(bool isOpen, std::int64_t unitSN, bool logRow) {
    // A serial of 0 or below means that no unit is placed; the open flag then picks between the
    // empty and the locked frame.
    if (!isOpen || unitSN <= 0) {
        EmptyLook();
        co_await party::SetSprite(UnitFrame, ConstData::CommonIconAtlas, isOpen ? kEmpty : kLocked);
        co_return;
    }
    std::shared_ptr<UnitData> unit;
    MasterRef<ClientUnitData::Data> row;
    // Both lookups sit in one try block, and a missing master row is turned into an exception, so
    // either failure ends in the same logged empty look.
    try {
        unit = UserManager::GetUnit(unitSN);
        row = ClientUnitData::Instance()->Find(unit->UnitID);
        if (!row) throw std::runtime_error(fmt::format("no unit row {}", unit->UnitID));
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("HouseTrainingSlot: slot {} is drawn empty: {}", SlotNo, e.what()));
        EmptyLook();
        co_return;
    }
    co_await party::SetSprite(UnitFrame, ConstData::CommonIconAtlas, ConstData::UnitRarerityFrame(row->Rarerity));
    co_await party::SetSprite(UnitIcon, ConstData::UnitIconAtlas, row->Thumbnail);
    co_await party::SetSprite(AttributeFrame, ConstData::CommonIconAtlas,
                              ConstData::AttributeRarerityFrame(row->Rarerity));
    co_await party::SetSprite(AttributeIcon, ConstData::CommonIconAtlas, ConstData::AttributeIcon(row->Element));
    party::Show(Level, true);
    party::Enable(LevelBg, true);
    party::Enable(UnitIcon, true);
    party::Enable(AttributeFrame, true);
    party::Enable(AttributeIcon, true);
    party::SetText(Level, std::to_string(unit->Level));
    party::SetText(Exp, "");
    const auto table = ClientExpData::Instance();
    const auto exp = table ? table->FindLevelToExp(unit->Level) : nullptr;
    // Only the rent entry passes true here; a missing experience row is logged as zeros.
    if (logRow)
        plat::log::Info(fmt::format("{} {} {} {} {}", unit->UnitID, row->Thumbnail, exp ? exp->NextExp : 0,
                                    exp ? exp->Exp : 0, unit->Exp));
    // At the level cap the gauge stays at 0 and Alert is shown, whatever experience the unit
    // holds.
    if (unit->Level >= ConstData::UnitLevelCap) {
        if (ExpSlide) ExpSlide->SetFillAmount(0);
        party::Show(Alert, true);
        co_return;
    }
    // Exp 30 with NextExp 120 fills 0.25. The casts prevent integer division, and a missing row or
    // a NextExp of 0 gives 0 instead of a division by zero.
    const float fill = exp && exp->NextExp != 0 ? static_cast<float>(unit->Exp) / static_cast<float>(exp->NextExp) : 0;
    if (ExpSlide) ExpSlide->SetFillAmount(fill);
    party::Show(Alert, false);
}
