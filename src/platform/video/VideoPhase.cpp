/*
 * Hooks the players' per-frame step into the frame loop, and clears injected faults on both start
 * and stop.
 */
#include "platform/video/VideoPhase.h"

#include "platform/time/FrameLoop.h"
#include "platform/video/VideoFaults.h"
#include "platform/video/VideoPlayer.h"

namespace plat::video {

void Start() {
    VideoFaults::Reset();
    FrameLoop::Register(Phase::AnimationAndMedia, &VideoPlayer::RunPhase);
}

void Stop() {
    VideoFaults::Reset();
}

}  // namespace plat::video
