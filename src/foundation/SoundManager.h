#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/SingletonManager.h"
#include "foundation/SoundVolume.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

// The one player of music, gacha music, effects, voices and system voices. Callers name a kind and
// a table index; the manager picks the channel. Indices outside a table, or without a channel,
// are ignored.
class SoundManager : public SingletonManager<SoundManager> {
  public:
    using Channels = std::vector<plat::Ref<plat::AudioSource>>;
    using Clips = std::vector<std::shared_ptr<plat::AudioClip>>;
    enum class Table { BGM, SE, Voice, SystemVoice, GachaBGM };

    std::string BGM_Mixer = "BGM";
    std::string SE_Mixer = "SE";
    std::string Voice_Mixer = "Voice";
    SoundVolume volume;
    // Sized by the set-up; the channels themselves are made at start.
    Channels BGMsource = Channels(7);
    Channels GachaBGMsources = Channels(6);
    Channels SEsources = Channels(40);
    Channels Voicesources = Channels(103);
    Channels SystemVoicesources = Channels(103);
    Clips BGM;
    Clips SE;
    Clips Voice;
    Clips SystemVoice;
    Clips GachaBGM;

    // Music index n always plays on music channel n, looping.
    void PlayBGM(int index);
    void StopBGM(int index);
    // Music channels 0 to 3 only.
    void PauseBGM();
    void UnPauseBGM();
    void PlayBGM_FadeIn(int index, float fadetime);
    void StopBGM_FadeOut(int index, float fadetime);
    void PlayBGM_PitchChange(int index, float pitch, float time);

    // The first channel of the kind that is not playing; when all are busy the sound is dropped.
    void PlaySE(int index);
    void StopSE();
    void PlayVoice(int index);
    void StopVoice();
    void PlaySystemVoice(int index);
    void PlayGachaBGM(int index);
    // The first gacha channel that plays, keeping its clip.
    void StopGachaBGM();
    // Every gacha channel, clearing its clip; index is not used.
    void StopGachaBGM2(int index);

    // Run-time slots, which callers fill with clips they loaded and hand back afterwards. Release
    // gives back only the clip the caller stored, and empties the slot only while it still holds
    // that clip: a later caller's clip in the same slot is left alone.
    bool SetClip(Table table, int index, std::shared_ptr<plat::AudioClip> clip);
    void ReleaseClip(Table table, int index, const std::shared_ptr<plat::AudioClip>& stored);

    Clips& ClipsOf(Table table);
    // The resource a table entry is packaged under ("Sound/SE/SE_006").
    static std::string ClipPath(Table table, int index);
    // "SoundManager": the manager with its clip tables filled from the packaged clips.
    static plat::Template Prefab();

  protected:
    // A copy is removed at start instead, object and all.
    void Awake() override {}
    void Start() override;
};
