/*
 * Awaits the tween inside a task and returns what that await yields.
 */
#include "foundation/TweenExt.h"

plat::Task<plat::Tween> TweenExt::GetAwaiter(plat::Tween self) {
    co_return co_await self;
}
