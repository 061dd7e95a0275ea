/*
 * Draws a unit's buffs into its icon slots and the names of the first three into the battle panel.
 * BuffIconSet empties the slots and starts a separate sprite load for each buff it shows, without
 * waiting, so icons may appear at different moments. BuffIconDel works on the slots themselves and
 * moves sprites already loaded. The names come from ActiveBuffTextSet, which reads Buffs and not
 * the slots.
 */
#include <fmt/format.h>

#include <string>
#include <vector>

#include "battle/BattleUnitUI.h"
#include "battle/UnitBuffIcon.h"
#include "battle/UnitController.h"
#include "battle/UnitManager.h"
#include "data/master/ClientAbilityData.h"
#include "foundation/AtlasManager.h"
#include "platform/format/Format.h"
#include "platform/log/Log.h"

namespace {

constexpr std::string_view kBuffIconAtlas = "BuffIconAtlas";

// Null stands for a missing table as well as a missing row, so callers need a single check.
const ClientAbilityData::Data* Row(int abilityID) {
    auto table = ClientAbilityData::Instance();
    return table ? table->Find(abilityID).Get() : nullptr;
}

void Show(UnitBuffIcon& slot, bool on) {
    if (slot.Icon) slot.Icon->SetEnabled(on);
    if (slot.Text) slot.Text->SetEnabled(on);
}

// The pattern "#", as the countdown shows its time: nothing for a time that rounds to 0.
std::string WholeOrEmpty(float seconds) {
    // A time of 12.6 gives "13" and 0.4 gives an empty string.
    return plat::format::Custom(seconds, "#");
}

}  // namespace

plat::Task<> UnitBuffIcon::Set(std::shared_ptr<BuffData> buff) {
    plat::Ref<UnitBuffIcon> self(this);
    // Flag and data are set before the sprite load, so the slot already counts as taken while its
    // picture and text are still to come.
    IsRunning = true;
    Data = buff;
    const auto* row = Row(buff->AbilityID);
    if (!row) {
        plat::log::Error(fmt::format("No ability row {} for a buff icon", buff->AbilityID));
        co_return;
    }
    auto sprite = co_await AtlasManager::Get(std::string(kBuffIconAtlas), row->Icon);
    if (!self) co_return;
    if (Icon) Icon->SetSprite(sprite);
    if (Text) {
        if (buff->KeepType == BuffData::kKeepTimed) Text->SetText(WholeOrEmpty(buff->Time));
        if (buff->KeepType == BuffData::kKeepPermanent) Text->SetText("∞");
    }
    Show(*this, true);
}

void UnitBuffIcon::Remove() {
    IsRunning = false;
    Data.reset();
    Show(*this, false);
}

plat::Task<> UnitController::BuffIconSet() {
    for (const auto& slot : BuffIcons)
        if (slot) slot->Remove();
    const auto buffs = Buffs.Items();
    for (size_t i = 0; i < buffs.size() && i < BuffIcons.size(); ++i) {
        const auto* row = Row(buffs[i]->AbilityID);
        // The first buff without a row or icon ends the fill, so the used slots stay together at
        // the front: with icons on the first and third buff only, just the first is shown.
        if (!row || row->Icon.empty()) break;
        if (BuffIcons[i]) BuffIcons[i]->Set(buffs[i]).Forget();
    }
    ActiveBuffTextSet();
    co_return;
}

// Nothing in the battle calls these two; the slots are redrawn from Buffs instead.
plat::Task<> UnitController::BuffIconReplace(std::shared_ptr<BuffData> buff, bool isTime) {
    plat::Ref<UnitController> self(this);
    for (const auto& slot : BuffIcons) {
        // Slots are filled from the front, so the first one without data ends the search.
        if (!slot || !slot->Data) break;
        if (slot->Data->AbilityID != buff->AbilityID) continue;
        // The cast cuts the fraction off: 12.6 shows as "12", where Set would round it to "13".
        const std::string time = fmt::format("{}", static_cast<long long>(buff->Time));
        if (isTime) {
            if (slot->Text) slot->Text->SetText(time);
            break;
        }
        slot->IsRunning = true;
        slot->Data = buff;
        const auto* row = Row(buff->AbilityID);
        if (row) {
            auto sprite = co_await AtlasManager::Get(std::string(kBuffIconAtlas), row->Icon);
            // The unit is tested first because slot is a reference into its BuffIcons.
            if (!self || !slot) co_return;
            if (slot->Icon) slot->Icon->SetSprite(sprite);
        }
        if (slot->Text) slot->Text->SetText(time);
        Show(*slot, true);
        break;
    }
    ActiveBuffTextSet();
}

plat::Task<> UnitController::BuffIconDel(std::shared_ptr<BuffData> buff) {
    // Searching from the back removes the last of several slots that hold the same ability.
    for (int i = static_cast<int>(BuffIcons.size()) - 1; i >= 0; --i) {
        auto& slot = BuffIcons[static_cast<size_t>(i)];
        if (!slot || !slot->Data || slot->Data->AbilityID != buff->AbilityID) continue;
        slot->Remove();
        break;
    }
    struct Shown {
        std::shared_ptr<BuffData> data;
        std::shared_ptr<plat::Sprite> sprite;
    };
    // The remaining entries are copied out before any slot is rewritten, since closing the gap
    // overwrites slots that are still to be read. With A, B, C and B removed, the copy holds A, C;
    // the slots become A, C and empty.
    std::vector<Shown> running;
    for (const auto& slot : BuffIcons)
        if (slot && slot->IsRunning) running.push_back({slot->Data, slot->Icon ? slot->Icon->GetSprite() : nullptr});
    for (size_t i = 0; i < BuffIcons.size(); ++i) {
        auto& slot = BuffIcons[i];
        if (!slot) continue;
        if (i >= running.size()) {
            slot->Remove();
            continue;
        }
        slot->IsRunning = true;
        slot->Data = running[i].data;
        if (slot->Icon) slot->Icon->SetSprite(running[i].sprite);
        // A permanent buff keeps its "∞": its time 0 would read as a buff about to end.
        const auto& data = *running[i].data;
        if (slot->Text)
            slot->Text->SetText(data.KeepType == BuffData::kKeepPermanent
                                    ? std::string("∞")
                                    : fmt::format("{}", static_cast<long long>(data.Time)));
        Show(*slot, true);
    }
    ActiveBuffTextSet();
    co_return;
}

void UnitController::ActiveBuffTextSet() {
    // The panel is shared by the party, so a bench unit must not write its names there.
    if (!IsActive()) return;
    auto units = UnitManager::Instance();
    auto ui = units ? units->battleUnitUI : plat::Ref<BattleUnitUI>();
    if (!ui) return;
    const plat::Ref<plat::Text> names[] = {ui->BuffName1, ui->BuffName2, ui->BuffName3};
    for (int i = 0; i < 3; ++i) {
        if (!names[i]) continue;
        // Places beyond the last buff get an empty string, which wipes the name of an ended buff.
        names[i]->SetText(i < Buffs.Count() ? BuffCategoryName(*Buffs[i]) : std::string());
    }
}

std::string UnitController::BuffCategoryName(const BuffData& buff) {
    // Category 1 with a value of 12.5 reads "攻撃力 : 12.5% UP"; a category without a case leaves its
    // line blank.
    const std::string v = plat::format::G(buff.Value);
    switch (buff.Category) {
        case 1:
            return "攻撃力 : " + v + "% UP";
        case 11:
        case 12:
            return "ダメージカット : " + v + "% UP";
        case 13:
            return "攻撃速度 : " + v + "% UP";
        case 19:
            return "勝利ダメージ : " + v + "% Up";
        case 29:
            return "勝利ダメージ : " + v + "% Down";
        case 1001:
            return "攻撃力 : " + v + "% Down";
        case 1003:
            return "命中率" + v + "% Down";
        case 1006:
            return "ストレス : " + v + "%";
        case 1007:
            return "被ダメージ : " + v + "% Up";
        case 1009:
            return "交代禁止";
        case 1010:
            return "マヒ";
        default:
            return {};
    }
}
