/*
 * Feeds the switch AI with the trainer or boss side's current team and active fighter, either from
 * a detached loop that steps every 100 ms or through single checks.
 */
#include "battle/enemy/TrainerAI.h"

#include "battle/Seam.h"
#include "platform/async/Delay.h"

namespace {

ITrainerManager* Trainers() {
    return Seam<ITrainerManager>::Find();
}
IBossManager* Bosses() {
    return Seam<IBossManager>::Find();
}

}  // namespace

void TrainerAI::Play() {
    Loop().Forget();
}

plat::Task<> TrainerAI::Loop() {
    // Lets the loop notice after each delay that its object was destroyed, and end before it
    // touches a member.
    plat::Ref<TrainerAI> self(this);
    for (;;) {
        co_await plat::Delay(100);
        if (!self) co_return;
        // The side is looked up in every round, so the loop idles while there is none and follows
        // a new one.
        if (auto* side = Trainers()) Watch(side->Trainers, side->ActiveTrainer);
    }
}

void TrainerAI::LifeCheck() {
    // The base name is needed: this method without parameters hides the inherited one that takes
    // the team.
    if (auto* side = Trainers()) SwitchAI::LifeCheck(side->Trainers, side->ActiveTrainer);
}

void TrainerAI::ElementCheck() {
    if (auto* side = Trainers()) SwitchAI::ElementCheck(side->Trainers, side->ActiveTrainer);
}

void BossAI::Play() {
    Loop().Forget();
}

plat::Task<> BossAI::Loop() {
    plat::Ref<BossAI> self(this);
    for (;;) {
        co_await plat::Delay(100);
        if (!self) co_return;
        // The team and the active boss are read anew for each step, so a finished switch shows in
        // the next one.
        if (auto* side = Bosses()) Watch(side->Bosses, side->ActiveBoss);
    }
}

void BossAI::LifeCheck() {
    if (auto* side = Bosses()) SwitchAI::LifeCheck(side->Bosses, side->ActiveBoss);
}

void BossAI::ElementCheck() {
    if (auto* side = Bosses()) SwitchAI::ElementCheck(side->Bosses, side->ActiveBoss);
}
