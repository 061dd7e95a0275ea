#pragma once

#include "battle/EnemySide.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class TrainerController;

// The root of the template "TrainerParameter": the status panel of the active trainer monster. The team
// manager copies its parts into its battleTrainerUI, which the ticks, the hits and the party's matchup
// animation write.
class TrainerParameter : public plat::Component {
  public:
    BattleTrainerUI UI;
};

// Puts the monster on the panel: name, HP bar and numbers, level, its element's attack and defence sprites,
// and a new clash wave under the attack sprite (the previous one stays). Gauge, preview, rate label and
// buff names keep what they showed.
plat::Task<> ChangeTrainerPanel(BattleTrainerUI& ui, plat::Ref<TrainerController> trainer);
