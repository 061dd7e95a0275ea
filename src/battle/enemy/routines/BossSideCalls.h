#pragma once

#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "platform/async/Task.h"

class BossController;
struct BuffData;

// The routines' calls into the boss side's pickers, lotteries, roulette, voices, talks and icons, on the
// boss a routine runs for; each step that finds its part missing changes nothing.
namespace BossSideCalls {

using Pick = std::tuple<int, float, float>;

// The pickers of the three kinds, on the active boss's phase flags.
Pick AttackRand_KingVelmora(BossController& boss);
Pick AttackRand(BossController& boss);
Pick AttackRand_Netabare(BossController& boss);
Pick AttackRand_Mount(BossController& boss);
Pick AttackRand_NetBenkei(BossController& boss);
Pick AttackRand_BakuhaYokoku_S(BossController& boss);
Pick AttackRand_BakuhaYokoku_M(BossController& boss);
Pick AttackRand_BakuhaYokoku_L(BossController& boss);
Pick AttackRand_ArashiKing(BossController& boss);

// The personality lottery and the timed switch-out draw of the boss's AI.
bool IsPersonalityElementCheck(BossController& boss);
bool TimeChangeEnemyAI(BossController& boss, int count);

// The boss panel's attribute roulette, started without waiting.
void ShuffleAttribute(BossController& boss, float seconds, int checkType);
// The four-attribute roulette, the same way.
void HyperShuffleAttribute(BossController& boss, float seconds, int checkType);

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
    Deathblow2,
    Deathblow3,
    Deathblow4,
    CriticalWait2,
    CriticalWait3,
    CriticalWait4,
};
void PlayVoice(BossController& boss, Voice voice);

// The Menhera buff line of the battle scene's talks. Tests may put another talk in its place.
plat::Task<> BossMenheraBuff();
inline std::function<plat::Task<>()> menheraBuffTalk;
// The Mount buff line, the same way.
plat::Task<> BossMountBuff();
inline std::function<plat::Task<>()> mountBuffTalk;

// The ArashiKing phase lines: "P2_1", "P3_1", "P3_2". Tests may put another talk in their place.
plat::Task<> BossArashiKingLine(std::string line);
inline std::function<plat::Task<>(std::string)> arashiKingTalk;

// Refreshes the boss panel's icon of one buff.
plat::Task<> BuffIconReplace(BossController& boss, const std::shared_ptr<BuffData>& buff);

}  // namespace BossSideCalls
