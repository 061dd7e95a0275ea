/*
 * Models playback as clocks: each voice counts microseconds until it reaches its clip's length.
 * Play restarts the single main voice, while each one-shot gets a voice of its own, and both mark
 * the source as busy. RunPhase then advances the busy sources once per call by the frame's real
 * time, and finished voices are dropped. Calls that pass their checks are also written to
 * AudioLog.
 */
#include "platform/audio/AudioSource.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Instances.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace plat {
namespace {

// Frame steps times a float pitch do not land exactly on a clip's end: within a microsecond
// counts as there.
constexpr double kEpsilonMicros = 1;

}  // namespace

AudioSource::AudioSource() {
    detail::Instances<AudioSource>::Add(this);
}

AudioSource::~AudioSource() {
    detail::Instances<AudioSource>::Remove(this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves it playing. A different one resets the main voice only;
    // one-shots carry their own lengths and go on.
    if (clip == clip_) return;
    clip_ = std::move(clip);
    mainPlaying_ = false;
    main_ = {};
}

bool AudioSource::CanPlay(const char* call) const {
    if (IsActiveAndEnabled()) return true;
    log::Warning(fmt::format("AudioSource.{}: can not play a disabled audio source ({})", call, Name()));
    return false;
}

void AudioSource::Record(AudioAction kind, std::string clipName, float volumeScale) {
    AudioLog::Add({plat::Time::FrameCount(), plat::Time::RealMicros(), Name(), Ref<AudioSource>(this),
                   std::move(clipName), group_, kind, mute_ ? 0.0f : volume_ * volumeScale});
}

void AudioSource::Play() {
    if (!clip_ || IsDestroyed() || !CanPlay("Play")) return;
    // The start frame lets Advance leave out the time step of the frame in which the voice began.
    main_ = {0, clip_->LengthMicros(), plat::Time::FrameCount()};
    mainPlaying_ = true;
    // The pause is shared by all voices, so starting the clip also lets paused one-shots go on.
    paused_ = false;
    detail::Instances<AudioSource>::MarkBusy(this);
    Record(AudioAction::Play, clip_->Name());
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        log::Warning(fmt::format("AudioSource.PlayOneShot was called with a null clip ({})", Name()));
        return;
    }
    if (IsDestroyed() || !CanPlay("PlayOneShot")) return;
    // The pause is left as it is, so a one-shot started on a paused source waits until the pause
    // ends.
    oneShots_.push_back({0, clip->LengthMicros(), plat::Time::FrameCount()});
    detail::Instances<AudioSource>::MarkBusy(this);
    // A negative scale counts as 0 and a non-finite one as 1. There is no upper limit: a scale of
    // 2 at full volume is recorded as 2.
    Record(AudioAction::PlayOneShot, clip->Name(), std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f);
}

void AudioSource::Stop() {
    if (IsDestroyed()) return;
    mainPlaying_ = false;
    main_ = {};
    oneShots_.clear();
    paused_ = false;
    Record(AudioAction::Stop, clip_ ? clip_->Name() : "");
}

void AudioSource::Pause() {
    if (IsDestroyed()) return;
    paused_ = true;
    Record(AudioAction::Pause, clip_ ? clip_->Name() : "");
}

void AudioSource::UnPause() {
    if (IsDestroyed()) return;
    if (paused_) {
        // The frame of the resume does not count as played, as for a start.
        main_.startedFrame = plat::Time::FrameCount();
        for (auto& v : oneShots_) v.startedFrame = plat::Time::FrameCount();
    }
    paused_ = false;
    Record(AudioAction::UnPause, clip_ ? clip_->Name() : "");
}

bool AudioSource::IsPlaying() const {
    return !paused_ && (mainPlaying_ || !oneShots_.empty());
}

float AudioSource::Time() const {
    if (!mainPlaying_) return 0;
    double at = main_.micros;
    // Advance never winds a looping voice back, so its count runs past the length: 7 seconds into
    // a 3 second clip reads as 1.
    if (loop_ && main_.lengthMicros > 0) at = std::fmod(at, main_.lengthMicros);
    return static_cast<float>(at / 1e6);
}

void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds)) return;
    // The upper bound is the length stored by Play. Before Play or after Stop it is 0, so the
    // position stays 0.
    main_.micros = std::clamp(static_cast<double>(seconds) * 1e6, 0.0, main_.lengthMicros);
}

void AudioSource::SetVolume(float volume) {
    if (std::isfinite(volume)) volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
    if (std::isfinite(pitch)) pitch_ = std::clamp(pitch, -3.0f, 3.0f);
}

void AudioSource::OnDisable() {
    // A source whose object goes inactive or away falls silent, without a call to record.
    mainPlaying_ = false;
    main_ = {};
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Advance(int64_t realMicros) {
    if (paused_) return;
    // Only the size of the pitch counts: 16000 microseconds at pitch -2 move a voice forward by
    // 32000.
    double step = static_cast<double>(realMicros) * std::abs(pitch_);
    int64_t frame = plat::Time::FrameCount();
    auto run = [&](Voice& v, bool loop) {
        if (v.startedFrame != frame) v.micros += step;
        // A clip of 2000000 microseconds ends once its count reaches 1999999. One of length 0 ends
        // at its first step, even in the frame it started.
        return loop || v.micros < v.lengthMicros - kEpsilonMicros;
    };
    if (mainPlaying_ && !run(main_, loop_)) {
        mainPlaying_ = false;
        main_ = {};
    }
    // The test also moves each voice forward, so it must run exactly once per voice.
    std::erase_if(oneShots_, [&](Voice& v) { return !run(v, false); });
}

// The busy test ignores the pause, so a paused source stays on the walk and UnPause need not mark
// it again.
void AudioSource::RunPhase() {
    int64_t dt = plat::Time::DeltaRealMicros();
    // Most sources sit silent; only those that started a voice are walked, until it ends.
    detail::Instances<AudioSource>::ForEachBusy(
        [](const AudioSource& x) { return x.mainPlaying_ || !x.oneShots_.empty(); },
        [dt](AudioSource& x) { x.Advance(dt); });
}

}  // namespace plat
