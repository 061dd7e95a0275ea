/*
 * Simulates playback as a position in microseconds that grows with real time. Prepare examines the
 * source at once but only notes the outcome; RunPhase, called by the frame loop, runs Advance on
 * players that are preparing or playing, and Advance reports that outcome once the ready frame
 * comes, then moves the position. Play, Pause and Stop change the flags that Advance reads. Event
 * handlers may stop, restart or destroy the player, so its state is settled before an event is
 * raised and checked again where work follows.
 */
#include "platform/video/VideoPlayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <utility>
#include <vector>

#include "platform/core/Instances.h"
#include "platform/log/Log.h"
#include "platform/log/Unhandled.h"
#include "platform/time/Time.h"
#include "platform/video/Mp4Reader.h"
#include "platform/video/VideoFaults.h"

namespace plat {
namespace {

// Within a microsecond of the end counts as the end (1/30 s steps, float speeds).
constexpr double kEpsilonMicros = 1;
constexpr std::string_view kFileScheme = "file://";

// Handlers run by the frame loop: a throwing one is logged and the player goes on.
template <class E, class... A>
void Raise(E& event, const char* name, A&&... args) {
    try {
        event.Invoke(std::forward<A>(args)...);
    } catch (...) {
        log::Unhandled(std::string("VideoPlayer.") + name, std::current_exception());
    }
}

}  // namespace

VideoPlayer::VideoPlayer() {
    detail::Instances<VideoPlayer>::Add(this);
}

VideoPlayer::~VideoPlayer() {
    detail::Instances<VideoPlayer>::Remove(this);
}

void VideoPlayer::SetUrl(std::string url) {
    if (url == url_) return;
    // A new address interrupts playback only while the URL is the active source; a playing clip is
    // left alone. SetClip mirrors this.
    if (source_ == VideoSource::Url) Stop();
    url_ = std::move(url);
}

void VideoPlayer::SetClip(std::shared_ptr<VideoClip> clip) {
    if (clip == clip_) return;
    if (source_ == VideoSource::VideoClip) Stop();
    clip_ = std::move(clip);
}

void VideoPlayer::SetSource(VideoSource source) {
    if (source == source_) return;
    Stop();
    source_ = source;
}

std::string VideoPlayer::FilePath() const {
    std::string_view url = url_;
    if (url.starts_with(kFileScheme)) url.remove_prefix(kFileScheme.size());
    return std::string(url);
}

std::string VideoPlayer::SourceName() const {
    if (source_ == VideoSource::VideoClip) return clip_ ? clip_->Name() : "";
    return std::filesystem::path(FilePath()).filename().string();
}

void VideoPlayer::Prepare() {
    if (IsDestroyed() || prepared_ || preparing_) return;
    preparing_ = true;
    pendingError_.clear();
    // Faults and latencies are looked up by the full path for a URL source, but by the clip's name
    // for a clip.
    std::string key = source_ == VideoSource::Url ? FilePath() : SourceName();
    VideoFault fault = VideoFaults::For(key);
    neverPlays_ = fault == VideoFault::NeverPlays;
    // The largest frame number is never reached in practice, so such a player stays in preparation
    // until it is stopped or disabled.
    readyFrame_ = fault == VideoFault::NeverPrepares ? std::numeric_limits<int64_t>::max()
                                                     : plat::Time::FrameCount() + VideoFaults::PrepareFramesFor(key);
    // Errors are stored here, not raised, so that failures keep the same latency as successes and
    // reach handlers from FinishPreparing, never from inside Prepare.
    if (fault == VideoFault::Error) {
        pendingError_ = "injected error";
    } else if (source_ == VideoSource::VideoClip) {
        if (clip_)
            lengthMicros_ = clip_->Length() * 1e6;
        else
            pendingError_ = "no video clip";
    } else if (url_.empty()) {
        pendingError_ = "no URL";
    } else if (url_.find('\0') != std::string::npos ||
               (url_.find("://") != std::string::npos && !std::string_view(url_).starts_with(kFileScheme))) {
        pendingError_ = "only local files can be played";
    } else {
        Mp4Info info = ReadMp4Info(key);
        if (info.Ok())
            lengthMicros_ = info.Duration * 1e6;
        else
            pendingError_ = info.Error;
    }
}

void VideoPlayer::FinishPreparing() {
    // Cleared before any event, so that an error handler may call Prepare again. The message is a
    // local string for the same reason: a new Prepare clears pendingError_.
    preparing_ = false;
    Ref<VideoPlayer> self(this);
    if (!pendingError_.empty()) {
        playRequested_ = false;
        std::string error =
            fmt::format("{}: {}", source_ == VideoSource::Url ? FilePath() : SourceName(), pendingError_);
        log::Warning("VideoPlayer cannot prepare " + error);
        Raise(errorReceived_, "ErrorReceived", self, error);
        return;
    }
    prepared_ = true;
    Raise(prepareCompleted_, "PrepareCompleted", self);
    // The handler may have called Play, which clears the request, or Stop, which clears prepared_,
    // or destroyed the player, so all three are checked again.
    if (playRequested_ && prepared_ && !IsDestroyed()) StartPlayback();
}

void VideoPlayer::Play() {
    if (IsDestroyed()) return;
    if (!prepared_) {
        playRequested_ = true;
        Prepare();
        return;
    }
    StartPlayback();
}

void VideoPlayer::StartPlayback() {
    playRequested_ = false;
    if (playing_ || neverPlays_) return;
    bool resume = paused_;
    paused_ = false;
    // Playing again from the end rewinds: with a length of 10,000,000, a position of 9,999,999 or
    // more goes back to 0. A resumed pause keeps its position even there.
    if (!resume && micros_ >= lengthMicros_ - kEpsilonMicros) micros_ = 0;
    playing_ = true;
    // Advance skips the frame noted here, because that frame's time step covers time from before
    // playback began.
    startedFrame_ = plat::Time::FrameCount();
    if (target_) target_->Create();
    RecordAudio(resume ? AudioAction::UnPause : AudioAction::Play);
}

void VideoPlayer::Pause() {
    playRequested_ = false;
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
    RecordAudio(AudioAction::Pause);
}

void VideoPlayer::Stop() {
    // Read before Unprepare clears both flags; otherwise the audio sources would never be told to
    // stop.
    bool sounding = playing_ || paused_;
    Unprepare();
    if (sounding) RecordAudio(AudioAction::Stop);
}

void VideoPlayer::Unprepare() {
    // The length is kept, but Length() gives 0 while prepared_ is false. Clearing preparing_ also
    // cancels a pending outcome, so no event follows for it.
    playing_ = paused_ = playRequested_ = preparing_ = prepared_ = false;
    micros_ = 0;
}

void VideoPlayer::OnEnable() {
    detail::Instances<VideoPlayer>::Enabled(this);
}

void VideoPlayer::OnDisable() {
    detail::Instances<VideoPlayer>::Disabled(this);
    Unprepare();
}

void VideoPlayer::SetTime(double seconds) {
    // NaN and infinities leave the position unchanged. The upper bound is 0 until a first Prepare
    // has found a length, so an earlier seek lands on 0.
    if (std::isfinite(seconds)) micros_ = std::clamp(seconds * 1e6, 0.0, lengthMicros_);
}

void VideoPlayer::SetPlaybackSpeed(float speed) {
    speed_ = std::isfinite(speed) && speed > 0 ? speed : 0.0f;
}

bool VideoPlayer::IsAudioTrackEnabled(uint16_t track) const {
    // Looked up with find, because operator[] would add an entry. An unknown track answers with
    // the defaults of Track: enabled, volume 1, no source.
    auto it = tracks_.find(track);
    return it == tracks_.end() || it->second.enabled;
}

void VideoPlayer::SetDirectAudioVolume(uint16_t track, float volume) {
    if (std::isfinite(volume)) tracks_[track].volume = std::clamp(volume, 0.0f, 1.0f);
}

float VideoPlayer::GetDirectAudioVolume(uint16_t track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? 1.0f : it->second.volume;
}

Ref<AudioSource> VideoPlayer::GetTargetAudioSource(uint16_t track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? Ref<AudioSource>() : it->second.source;
}

void VideoPlayer::RecordAudio(AudioAction kind) {
    if (audioMode_ != VideoAudioOutputMode::AudioSource) return;
    for (auto& [index, track] : tracks_)
        if (track.enabled && track.source) track.source->Record(kind, "video:" + SourceName());
}

void VideoPlayer::Advance(int64_t realMicros) {
    // Finishing may start playback within this same call; the startedFrame_ test on the next line
    // then holds the position until the next frame.
    if (preparing_ && plat::Time::FrameCount() >= readyFrame_) FinishPreparing();
    if (!playing_ || IsDestroyed() || startedFrame_ == plat::Time::FrameCount()) return;
    micros_ += static_cast<double>(realMicros) * speed_;
    if (micros_ < lengthMicros_ - kEpsilonMicros) return;
    if (looping_) {
        // The overshoot carries over: a length of 10,000,000 and a position of 10,200,000 continue
        // at 200,000. A zero length is handled apart, since fmod by zero gives NaN.
        micros_ = lengthMicros_ > 0 ? std::fmod(micros_, lengthMicros_) : 0;
    } else {
        micros_ = lengthMicros_;
        // Cleared before the event, so that a handler can call Play and start again from the
        // beginning.
        playing_ = false;
    }
    Raise(loopPointReached_, "LoopPointReached", Ref<VideoPlayer>(this));
}

void VideoPlayer::RunPhase() {
    // Read once, so that all players move by the same step in a frame.
    int64_t dt = plat::Time::DeltaRealMicros();
    detail::Instances<VideoPlayer>::ForEachEnabled([](const VideoPlayer& x) { return x.preparing_ || x.playing_; },
                                                   [dt](VideoPlayer& x) { x.Advance(dt); });
}

}  // namespace plat
