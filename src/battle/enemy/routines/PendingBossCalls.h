#pragma once

#include <functional>
#include <tuple>

#include "platform/async/Task.h"

class BossController;

// Calls the routines make into the boss side's pickers, lotteries, roulette, voices and talks. They stand
// here until the boss side carries them itself; each keeps the shape its caller relies on.
namespace PendingBossCalls {

using Pick = std::tuple<int, float, float>;

// The pickers of the three kinds, on the active boss's phase flags.
Pick AttackRand_KingVelmora(BossController& boss);
Pick AttackRand(BossController& boss);
Pick AttackRand_Netabare(BossController& boss);

// The personality lottery and the timed switch-out draw. Until the boss AI lands both fail without a draw.
bool IsPersonalityElementCheck(BossController& boss);
bool TimeChangeEnemyAI(BossController& boss, int count);

// The attribute roulette; nothing spins until the panel carries it.
void ShuffleAttribute(BossController& boss, float seconds, int checkType);

enum class Voice {
    Attack1,
    Attack2,
    Attack3,
    Attack4,
    Attack5,
    Attack6,
    CriticalSuper,
    CriticalNormal,
    Deathblow,
    CriticalWait,
    Etc1,
    Etc2,
    Etc3,
};
void PlayVoice(BossController& boss, Voice voice);

// The Menhera buff line: one line shown for 1500 ms. Tests may put another talk in its place.
plat::Task<> BossMenheraBuff();
inline std::function<plat::Task<>()> menheraBuffTalk;

// Refreshes one buff's icon on the boss panel.
plat::Task<> BuffIconReplace(BossController& boss);

}  // namespace PendingBossCalls
