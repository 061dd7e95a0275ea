#pragma once

#include "battle/EnemySide.h"
#include "battle/enemy/SwitchAI.h"
#include "foundation/SingletonManager.h"
#include "platform/async/Task.h"

// The trainer side's switch AI. Nothing starts its watch loop in battle; the team manager initialises it and
// clears IsAction after every switch.
class TrainerAI : public SingletonManager<TrainerAI>, public SwitchAI<ITrainerController> {
  public:
    // Every 100 ms, forever.
    void Play();
    void LifeCheck();
    void ElementCheck();

  private:
    plat::Task<> Loop();
};

// The boss side's copy, over the boss manager's team.
class BossAI : public SingletonManager<BossAI>, public SwitchAI<IBossController> {
  public:
    void Play();
    void LifeCheck();
    void ElementCheck();

  private:
    plat::Task<> Loop();
};
