/*
 * Keeps a row of icon slots in step with an enemy's buffs. A slot is taken while IsRunning is set,
 * and its Data tells which buff it shows; lookups go by AbilityID. Set, Replace and Del all write
 * a slot through Fill, which may wait for an icon to load, so a slot has to be tested again after
 * that wait. Free is the reverse of Fill and leaves the slot hidden.
 */
#include "battle/enemy/EnemyBuffIcons.h"

#include <fmt/format.h>

#include <string>

#include "data/master/ClientAbilityData.h"
#include "foundation/AtlasManager.h"
#include "platform/format/Format.h"
#include "platform/log/Log.h"

namespace EnemyBuffIcons {

namespace {

// Null when the table is not there or has no such ability, so callers must test the result.
const ClientAbilityData::Data* Row(int abilityID) {
    auto table = ClientAbilityData::Instance();
    return table ? table->Find(abilityID).Get() : nullptr;
}

void Show(UnitBuffIcon& slot, bool on) {
    if (slot.Icon) slot.Icon->SetEnabled(on);
    if (slot.Text) slot.Text->SetEnabled(on);
}

void Free(UnitBuffIcon& slot) {
    slot.IsRunning = false;
    slot.Data.reset();
    Show(slot, false);
}

// The cast drops the fraction instead of rounding: 12.9 seconds reads "12" and 0.4 reads "0".
std::string Whole(float seconds) {
    return fmt::format("{}", static_cast<long long>(seconds));
}

// The slot takes the buff: running, its icon (loaded meanwhile), its text.
plat::Task<> Fill(plat::Ref<UnitBuffIcon> slot, std::shared_ptr<BuffData> buff, std::string text) {
    // Claimed before the load below, so that a second Set running meanwhile skips this slot and
    // takes the next one.
    slot->IsRunning = true;
    slot->Data = buff;
    if (const auto* row = Row(buff->AbilityID)) {
        auto sprite = co_await AtlasManager::Get("BuffIconAtlas", row->Icon);
        // The slot may have been destroyed while the sprite loaded.
        if (!slot) co_return;
        if (slot->Icon) slot->Icon->SetSprite(sprite);
    } else {
        plat::log::Error(fmt::format("No ability row {} for an enemy buff icon", buff->AbilityID));
    }
    if (slot->Text) slot->Text->SetText(std::move(text));
    Show(*slot, true);
}

}  // namespace

plat::Task<bool> Set(Slots slots, std::shared_ptr<BuffData> buff) {
    if (!buff) co_return false;
    const auto* row = Row(buff->AbilityID);
    plat::log::Info(
        fmt::format("BuffIconSet {} {} {}", buff->AbilityID, row ? row->Icon : std::string(), buff->KeepType));
    for (const auto& slot : slots) {
        if (!slot || slot->IsRunning) continue;
        // Tested before Fill, so a rejected keep type leaves the free slot unclaimed.
        if (buff->KeepType != BuffData::kKeepTimed && buff->KeepType != BuffData::kKeepPermanent) co_return false;
        // Locals, not temporaries, in the awaits: GCC 12 may destroy a co_await's temporaries twice.
        std::string text = buff->KeepType == BuffData::kKeepTimed ? plat::format::G(buff->Time) : "∞";
        co_await Fill(slot, buff, std::move(text));
        co_return true;
    }
    co_return false;
}

plat::Task<> Replace(Slots slots, std::shared_ptr<BuffData> buff, bool isTime) {
    if (!buff) co_return;
    for (const auto& slot : slots) {
        if (!slot || !slot->Data || slot->Data->AbilityID != buff->AbilityID) continue;
        if (isTime) {
            // A pure time update touches neither the icon nor Data, so it needs no load.
            if (slot->Text) slot->Text->SetText(Whole(buff->Time));
        } else {
            std::string text = Whole(buff->Time);
            co_await Fill(slot, buff, std::move(text));
        }
        co_return;
    }
}

plat::Task<> Del(Slots slots, std::shared_ptr<BuffData> buff) {
    if (!buff) co_return;
    for (const auto& slot : slots) {
        if (!slot || !slot->Data || slot->Data->AbilityID != buff->AbilityID) continue;
        Free(*slot);
        break;
    }
    // The buffs are copied out before any slot is rewritten, because Fill overwrites Data. With A,
    // B and C showing and A deleted, this holds B and C; slot 0 then takes B, slot 1 takes C and
    // slot 2 is freed.
    std::vector<std::shared_ptr<BuffData>> running;
    for (const auto& slot : slots)
        if (slot && slot->IsRunning && slot->Data) running.push_back(slot->Data);
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i]) continue;
        if (i < running.size()) {
            // A permanent buff keeps its "∞": its time 0 would read as a buff about to end.
            std::string text = running[i]->KeepType == BuffData::kKeepPermanent ? "∞" : Whole(running[i]->Time);
            co_await Fill(slots[i], running[i], std::move(text));
        } else {
            Free(*slots[i]);
        }
    }
}

}  // namespace EnemyBuffIcons
