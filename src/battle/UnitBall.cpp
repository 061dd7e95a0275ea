#include "battle/UnitBall.h"

#include "platform/async/Delay.h"

plat::Task<> UnitBall::Play() {
    return plat::CompletedTask();
}

plat::Task<> UnitBall::Back() {
    return plat::CompletedTask();
}
