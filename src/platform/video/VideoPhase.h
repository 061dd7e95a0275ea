#pragma once

namespace plat::video {

// Wires the video players into the animation-and-media phase with no faults injected.
void Start();
// Drops the injected faults and latencies.
void Stop();

}  // namespace plat::video
