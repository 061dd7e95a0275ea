#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/BuffData.h"
#include "battle/Seam.h"
#include "battle/enemy/BossController.h"
#include "battle/enemy/BossKind.h"
#include "battle/enemy/BossRoutines.h"
#include "platform/async/Delay.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"

// The boss routines as their contract describes them, for boss tests: each pass is recorded with its boss's
// slot and the game time, a living boss's timed buffs count down by 0.1 s, and a routine run for a boss of
// another kind fails the test. A pass may wait before it ends, to show overlapping passes.
class RecordingBossRoutines : public IBossRoutines {
  public:
    // Used for starts and ends alike; ms is game time, so pauses in real time do not affect it.
    struct Pass {
        std::string slot;
        std::string routine;
        int64_t ms = 0;
    };
    std::vector<Pass> passes;
    // Holds only passes that ran to their end. One whose boss was destroyed during the wait
    // appears in passes but not here.
    std::vector<Pass> ends;
    // At 0 a pass ends within the same call that started it.
    int passMs = 0;

    // The seam is given a reference to this object, so the object has to stay alive and in place
    // until its destructor removes it.
    RecordingBossRoutines() { Seam<IBossRoutines>::Register(*this); }
    ~RecordingBossRoutines() override { Seam<IBossRoutines>::Remove(*this); }

    // The routines that ran for a slot, in order.
    std::vector<std::string> Of(const std::string& slot) const {
        std::vector<std::string> out;
        for (const auto& p : passes)
            if (p.slot == slot) out.push_back(p.routine);
        return out;
    }

    plat::Task<> BossNetBenkeiRoutine(BossController& b) override { return Run(b, "NetBenkei", BossKind::NetBenkei); }
    plat::Task<> BossMenheraRoutine(BossController& b) override { return Run(b, "Menhera", BossKind::Menhera); }
    plat::Task<> BossMountRoutine(BossController& b) override { return Run(b, "Mount", BossKind::Mount); }
    plat::Task<> BossNetabareRoutine(BossController& b) override { return Run(b, "Netabare", BossKind::Netabare); }
    plat::Task<> BossBakuhaYokoku_S(BossController& b) override { return Run(b, "S", BossKind::BakuhaYokoku_S); }
    plat::Task<> BossBakuhaYokoku_M(BossController& b) override { return Run(b, "M", BossKind::BakuhaYokoku_M); }
    plat::Task<> BossBakuhaYokoku_L(BossController& b) override { return Run(b, "L", BossKind::BakuhaYokoku_L); }
    plat::Task<> BossArashiKingRoutine(BossController& b) override {
        return Run(b, "ArashiKing", BossKind::ArashiKing);
    }
    // The five buff routines do not count buffs. They run in the same tick as the main routine,
    // and counting in each of them would take up to 0.6 s off a buff per tick instead of 0.1 s.
    plat::Task<> BossArashiKing_Buff1_Routine(BossController& b) override {
        return Run(b, "Buff1", BossKind::ArashiKing, false);
    }
    plat::Task<> BossArashiKing_Buff2_Routine(BossController& b) override {
        return Run(b, "Buff2", BossKind::ArashiKing, false);
    }
    plat::Task<> BossArashiKing_Buff3_Routine(BossController& b) override {
        return Run(b, "Buff3", BossKind::ArashiKing, false);
    }
    plat::Task<> BossArashiKing_Buff4_Routine(BossController& b) override {
        return Run(b, "Buff4", BossKind::ArashiKing, false);
    }
    plat::Task<> BossArashiKing_Buff5_Routine(BossController& b) override {
        return Run(b, "Buff5", BossKind::ArashiKing, false);
    }
    plat::Task<> KingVelmora(BossController& b) override { return Run(b, "KingVelmora", BossKind::KingVelmora); }
    plat::Task<> CO_NetBenkeiCounter2(BossController& b) override {
        return Run(b, "Counter2", BossKind::NetBenkei, false);
    }

  private:
    // The routine name is taken by value so the coroutine keeps its own copy across the wait. The
    // boss is only a reference and is not touched after the wait.
    plat::Task<> Run(BossController& boss, std::string routine, BossKind kind, bool countsBuffs = true) {
        // Copied up front, because the end record needs the name at a time when the boss may be
        // gone.
        const std::string slot = boss.GetGameObject()->Name();
        // Marks the test as failed but carries on, so the wrong pass still shows in the records.
        if (boss.Kind_() != kind) ADD_FAILURE() << routine << " ran for " << slot << " of another kind";
        passes.push_back({slot, routine, plat::Time::GameMicros() / 1000});
        if (countsBuffs && !boss.IsDead) {
            for (int i = 0; i < boss.Buffs.Count(); ++i) {
                auto buff = boss.Buffs[i];
                // Buffs kept by another rule than time are left alone, and so are empty entries.
                if (!buff || buff->KeepType != BuffData::kKeepTimed) continue;
                buff->Time -= 0.1f;
                // Stepping the index back after a removal keeps the loop from skipping the buff
                // that moved into the freed position.
                if (buff->Time <= 0.0f) boss.Buffs.RemoveAt(i--);
            }
        }
        if (passMs > 0) {
            // A reference that turns false once the object is destroyed, which makes it possible
            // to test for the boss after the wait.
            plat::Ref<plat::GameObject> alive = boss.GetGameObject();
            co_await plat::Delay(passMs);
            if (!alive) co_return;
        }
        ends.push_back({slot, routine, plat::Time::GameMicros() / 1000});
    }
};

// The boss talks until the dialogue lands: each completes after 3500 ms.
class FakeBossTalks : public IBossTalks {
  public:
    // Filled before the wait begins, so a talk counts as soon as it has started.
    std::vector<std::string> calls;
    FakeBossTalks() { Seam<IBossTalks>::Register(*this); }
    ~FakeBossTalks() override { Seam<IBossTalks>::Remove(*this); }
    plat::Task<> BossBakuhaYokoku_S1() override {
        calls.push_back("S1");
        co_await plat::Delay(3500);
    }
    plat::Task<> BossBakuhaYokoku_M1() override {
        calls.push_back("M1");
        co_await plat::Delay(3500);
    }
};
