#pragma once

namespace plat::anim {

// The animation step of the animation-and-media phase: clip players, then state machines.
void RunPhase();

}  // namespace plat::anim
