#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Instances.h"
#include "platform/core/Ref.h"
#include "platform/ui/RenderTexture.h"
#include "platform/video/VideoClip.h"

namespace plat {

enum class VideoSource { Url, VideoClip };
enum class VideoAudioOutputMode { None, AudioSource, Direct };

// Plays a local MP4 file (or a template's clip) on real time x playback speed. Preparing reads
// the file's movie header for its duration; nothing is decoded. Sound routed to an audio source
// is recorded there as "video:<file>".
class VideoPlayer final : public Component {
  public:
    VideoPlayer();
    ~VideoPlayer() override;

    // A plain file path (or "file://" + path). A new source stops the player and unprepares it.
    const std::string& Url() const { return url_; }
    void SetUrl(std::string url);
    const std::shared_ptr<VideoClip>& GetClip() const { return clip_; }
    void SetClip(std::shared_ptr<VideoClip> clip);
    VideoSource Source() const { return source_; }
    void SetSource(VideoSource source);

    // Reads the source now; PrepareCompleted or ErrorReceived follows after the preparation
    // latency (2 frames by default, see VideoFaults).
    void Prepare();
    bool IsPrepared() const { return prepared_; }
    // Prepares first when needed; once prepared, playing starts at once.
    void Play();
    void Pause();
    // Stops, rewinds and unprepares.
    void Stop();
    bool IsPlaying() const { return playing_; }
    bool IsPaused() const { return paused_; }

    double Time() const { return micros_ / 1e6; }
    void SetTime(double seconds);
    // Seconds; 0 until prepared.
    double Length() const { return prepared_ ? lengthMicros_ / 1e6 : 0; }
    float PlaybackSpeed() const { return speed_; }
    // Negative or non-finite speeds count as 0, which holds the picture.
    void SetPlaybackSpeed(float speed);
    bool IsLooping() const { return looping_; }
    void SetLooping(bool looping) { looping_ = looping; }

    VideoAudioOutputMode AudioOutputMode() const { return audioMode_; }
    void SetAudioOutputMode(VideoAudioOutputMode mode) { audioMode_ = mode; }
    void EnableAudioTrack(uint16_t track, bool enabled) { tracks_[track].enabled = enabled; }
    bool IsAudioTrackEnabled(uint16_t track) const;
    // Clamped to [0, 1].
    void SetDirectAudioVolume(uint16_t track, float volume);
    float GetDirectAudioVolume(uint16_t track) const;
    void SetTargetAudioSource(uint16_t track, Ref<AudioSource> source) { tracks_[track].source = source; }
    Ref<AudioSource> GetTargetAudioSource(uint16_t track) const;

    // The texture playback draws into (created when playing starts).
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return target_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { target_ = std::move(texture); }

    Event<Ref<VideoPlayer>>& PrepareCompleted() { return prepareCompleted_; }
    Event<Ref<VideoPlayer>, const std::string&>& ErrorReceived() { return errorReceived_; }
    // At the end of the video, each cycle when looping.
    Event<Ref<VideoPlayer>>& LoopPointReached() { return loopPointReached_; }

    static void RunPhase();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    template <class>
    friend class detail::Instances;
    struct Track {
        bool enabled = true;
        float volume = 1;
        Ref<AudioSource> source;
    };
    std::string SourceName() const;
    std::string FilePath() const;
    void Unprepare();
    void FinishPreparing();
    void StartPlayback();
    void RecordAudio(AudioAction kind);
    void Advance(int64_t realMicros);

    VideoSource source_ = VideoSource::Url;
    std::string url_;
    std::shared_ptr<VideoClip> clip_;
    bool preparing_ = false;
    bool prepared_ = false;
    bool playRequested_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool looping_ = false;
    bool neverPlays_ = false;
    int64_t readyFrame_ = 0;
    int64_t startedFrame_ = -1;
    std::string pendingError_;
    double micros_ = 0;
    double lengthMicros_ = 0;
    float speed_ = 1;
    VideoAudioOutputMode audioMode_ = VideoAudioOutputMode::Direct;
    std::map<uint16_t, Track> tracks_;
    std::shared_ptr<RenderTexture> target_;
    Event<Ref<VideoPlayer>> prepareCompleted_;
    Event<Ref<VideoPlayer>, const std::string&> errorReceived_;
    Event<Ref<VideoPlayer>> loopPointReached_;
    detail::InstanceMark mark_;
};

}  // namespace plat
