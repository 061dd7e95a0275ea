#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLog.h"
#include "platform/core/Component.h"
#include "platform/core/Instances.h"

namespace plat {

// A channel that plays clips on real time: a clip lasts its length / |pitch| whatever the time
// scale. Nothing is heard; every call is kept in AudioLog.
class AudioSource final : public Component {
  public:
    AudioSource();
    ~AudioSource() override;

    // A different clip stops what the source plays.
    const std::shared_ptr<AudioClip>& GetClip() const { return clip_; }
    void SetClip(std::shared_ptr<AudioClip> clip);

    // From the start of the clip; nothing without a clip, or (with a warning) when the source is
    // disabled or its object inactive.
    void Play();
    // Stops the clip and the one-shots.
    void Stop();
    void Pause();
    void UnPause();
    // Plays beside the clip and other one-shots; never loops.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    // While the clip or a one-shot plays and the source is not paused.
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }

    // Seconds into the clip.
    float Time() const;
    void SetTime(float seconds);

    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool Mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    // Clamped to [0, 1].
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    // Clamped to [-3, 3]; 0 holds the clip where it is.
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    // The mixer group: "BGM", "SE" or "Voice".
    const std::string& OutputGroup() const { return group_; }
    void SetOutputGroup(std::string group) { group_ = std::move(group); }

    // A recording made for a sound that another player routes through this source (a video).
    void Record(AudioAction kind, std::string clipName, float volumeScale = 1);

    static void RunPhase();

  protected:
    void OnDisable() override;

  private:
    template <class>
    friend class detail::Instances;
    struct Voice {
        double micros = 0;
        double lengthMicros = 0;
        int64_t startedFrame = 0;
    };
    bool CanPlay(const char* call) const;
    void Advance(int64_t realMicros);

    std::shared_ptr<AudioClip> clip_;
    Voice main_;
    bool mainPlaying_ = false;
    std::vector<Voice> oneShots_;
    bool paused_ = false;
    bool loop_ = false;
    bool mute_ = false;
    float volume_ = 1;
    float pitch_ = 1;
    std::string group_;
    detail::InstanceMark mark_;
};

}  // namespace plat
