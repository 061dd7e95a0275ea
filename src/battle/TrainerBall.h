#pragma once

#include "platform/core/Component.h"

// The enemy side's ball prop on the scene object "TrainerBall"; the trainer side throws it at its monsters'
// entrances.
class TrainerBall : public plat::Component {};
