/*
 * Common ground for tests of party units fighting one trainer's monster. Fighting starts the
 * battle and fills active and lumo, which the other helpers and the tests rely on, so it has to
 * run first. Time then moves in ticks of 100 ms, and attacks are detected from what the fake
 * trainer side has recorded.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/TextMesh.h"
#include "tests/battle/PartyFixture.h"

// The battle opened on the trainer road against "Lumo" (element 2), the given party slot active.
class PartyCombatFixture : public PartyFixture {
  protected:
    // Slots count from 1 but the draw counts from 0, hence the - 1. The number is queued before
    // Playing, which uses it to pick the opening unit.
    void Fighting(int activeSlot = 1) {
        Rand().PushInt(activeSlot - 1);
        Playing();
        ASSERT_EQ(units->ActiveUnit, Slot(activeSlot));
        active = units->ActiveUnit;
        lumo = trainers->Trainer(0);
        ASSERT_EQ(trainers->ActiveTrainer, lumo);
    }
    void Ticks(int n) { AdvanceGameMs(100 * n); }
    // Ticks until the active unit's next hit or miss reaches Lumo; false after 100 ticks.
    bool UntilAttack() {
        // Misses count as well, so a missed attack also ends the wait. It returns on the tick of
        // the attack, which lets tests count ticks from there.
        const size_t before = lumo->hitsTaken.size() + Misses();
        for (int i = 0; i < 100; ++i) {
            Ticks(1);
            if (lumo->hitsTaken.size() + Misses() > before) return true;
        }
        return false;
    }
    size_t Misses() const {
        size_t n = 0;
        for (const auto& call : trainers->calls) n += call == "Miss Lumo";
        return n;
    }
    static std::shared_ptr<BuffData> Permanent(int category, float value, int abilityID = 0) {
        auto buff = std::make_shared<BuffData>();
        buff->AbilityID = abilityID;
        buff->Category = category;
        buff->Value = value;
        buff->KeepType = BuffData::kKeepPermanent;
        return buff;
    }
    static std::shared_ptr<BuffData> Timed(int category, float value, float time, int abilityID = 0) {
        // Time is in seconds: 0.05 runs out within one tick.
        auto buff = Permanent(category, value, abilityID);
        buff->KeepType = BuffData::kKeepTimed;
        buff->Time = time;
        return buff;
    }
    // The floating numbers now shown, as "text colour-r,g,b size".
    static std::vector<std::string> Numbers() {
        std::vector<std::string> shown;
        for (const auto& text : plat::FindObjectsOfType<plat::TextMesh>()) {
            // Hidden and empty texts are passed over, since they are not on screen.
            if (!text->GetGameObject()->ActiveInHierarchy() || text->GetText().empty()) continue;
            const auto c = text->GetColor();
            shown.push_back(text->GetText() + " " + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                            std::to_string(c.b) + " " + std::to_string(text->CharacterSize()));
        }
        return shown;
    }
    // Builds its text with the same std::to_string calls as Numbers, so that 0.196 becomes
    // 0.196000 in both and the strings can match.
    static std::string Number(const std::string& text, plat::Color c, float size) {
        return text + " " + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + " " +
               std::to_string(size);
    }

    plat::Ref<UnitController> active;
    plat::Ref<FakeTrainerController> lumo;
};
