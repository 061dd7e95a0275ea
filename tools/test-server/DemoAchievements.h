#pragma once

#include <cstdint>

#include "DemoCall.h"

// The achievements of the demo run. The sample table names its goals only in words, so each sample
// achievement is measured here by its id: 1 and 2 clear stage 1-10 and 2-9, 3 and 4 hold units, 5 reaches a
// player rank; the table's Value is the goal. An achievement's next one opens once it is cleared, and the
// reward of a cleared one goes to the present box at the next Start.
namespace DemoAchievements {

// Mails the rewards of the achievements cleared since the last time; true when one went out.
bool Settle(DemoAccount& account, const StartRes& held, plat::DateTime now);

// The open achievements with their progress in the snapshot.
void Apply(StartRes& snapshot, const DemoAccount& account);

}  // namespace DemoAchievements
