/*
 * Both ends empty the log; Start also hooks the sources' step into the frame loop.
 */
#include "platform/audio/AudioPhase.h"

#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/time/FrameLoop.h"

namespace plat::audio {

void Start() {
    AudioLog::Clear();
    FrameLoop::Register(Phase::AnimationAndMedia, &AudioSource::RunPhase);
}

void Stop() {
    AudioLog::Clear();
}

}  // namespace plat::audio
