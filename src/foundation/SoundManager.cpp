/*
 * Plays sounds by kind and table index on a fixed set of audio sources. Prefab sizes the clip
 * tables and loads their entries, and Start makes the sources; a sound needs both. Music ties each
 * index to the channel of the same number, while effects, voices and gacha music take the first
 * idle source of their kind. SetClip and ReleaseClip exchange clips in the table slots at run time
 * without changing a table's size.
 */
#include "foundation/SoundManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "platform/assets/AssetSystem.h"
#include "platform/assets/Resources.h"
#include "platform/core/GameObject.h"
#include "platform/tween/audio/AudioTweens.h"

using plat::AudioClip;
using plat::AudioSource;
using plat::Ref;

namespace {

struct TableInfo {
    SoundManager::Table table;
    std::string_view name;
    int length;
};

// Long enough for every index the client plays and for the run-time slots of the battle's voice
// components (party units, trainer monsters and bosses reach voice 152).
constexpr TableInfo kTables[] = {
    {SoundManager::Table::BGM, "BGM", 7},
    {SoundManager::Table::SE, "SE", 100},
    {SoundManager::Table::Voice, "Voice", 160},
    {SoundManager::Table::SystemVoice, "SystemVoice", 50},
    {SoundManager::Table::GachaBGM, "GachaBGM", 10},
};

// Music channels 0 to 3 pause with the game; 4 to 6 go on.
constexpr int kPausedMusicChannels = 4;

const TableInfo& InfoOf(SoundManager::Table table) {
    // Indexes by the enum's value, so kTables must list its rows in the order of
    // SoundManager::Table: GachaBGM is 4 and must stay the fifth row.
    return kTables[static_cast<int>(table)];
}

template <class V>
bool InRange(const V& list, int index) {
    // The size is cast to int so that the comparison is signed; an empty list rejects every index.
    return index >= 0 && index < static_cast<int>(list.size());
}

// Gives an empty reference for an index out of range, and also for a channel Start has not made
// yet, so the music methods need only one test.
Ref<AudioSource> ChannelAt(const SoundManager::Channels& channels, int index) {
    return InRange(channels, index) ? channels[index] : Ref<AudioSource>();
}

// The index is checked against the clips only, since the channel is found by searching. The
// channels are used without a test, so Start must have made them first.
void PlayOnFirstIdle(const SoundManager::Channels& channels, const SoundManager::Clips& clips, int index,
                     const std::string& mixer) {
    if (!InRange(clips, index)) return;
    for (const auto& channel : channels) {
        if (channel->IsPlaying()) continue;
        channel->SetClip(clips[index]);
        // Set on each play, so a changed mixer name takes effect from the next sound.
        channel->SetOutputGroup(mixer);
        channel->Play();
        return;
    }
}

void StopAndClear(const SoundManager::Channels& channels) {
    for (const auto& channel : channels) {
        channel->Stop();
        // Dropping the clip also drops the channel's hold on it, which matters for run-time clips
        // that are handed back.
        channel->SetClip(nullptr);
    }
}

// The volume is copied into each source here, once; a later change to the volume fields does not
// reach sources already made.
void MakeChannels(Ref<plat::GameObject> owner, SoundManager::Channels& channels, float volume, bool loop) {
    for (auto& channel : channels) {
        channel = owner->AddComponent<AudioSource>();
        channel->SetLoop(loop);
        channel->SetVolume(volume);
    }
}

}  // namespace

void SoundManager::Start() {
    // A copy returns before the channels are made, which spares it 7 + 103 + 103 + 40 + 6 = 259
    // sources.
    if (Ref<SoundManager> registered = Instance(); registered && registered.Get() != this) {
        plat::Destroy(GetGameObject());
        return;
    }
    plat::KeepAcrossSceneLoads(GetGameObject());
    auto owner = GetGameObject();
    // Only the music channels loop; the other kinds fall idle at the end of a clip and can then be
    // reused.
    MakeChannels(owner, BGMsource, volume.BGM, true);
    MakeChannels(owner, Voicesources, volume.Voice, false);
    MakeChannels(owner, SystemVoicesources, volume.SystemVoice, false);
    MakeChannels(owner, SEsources, volume.SE, false);
    MakeChannels(owner, GachaBGMsources, volume.GachaBGM, false);
}

void SoundManager::PlayBGM(int index) {
    Ref<AudioSource> channel = ChannelAt(BGMsource, index);
    if (!InRange(BGM, index) || !channel) return;
    // Asking for the track already set does not restart it. An empty table entry on an empty
    // channel also compares equal and ends here.
    if (channel->GetClip() == BGM[index]) return;
    channel->Stop();
    channel->SetClip(BGM[index]);
    channel->SetOutputGroup(BGM_Mixer);
    channel->Play();
}

void SoundManager::StopBGM(int index) {
    Ref<AudioSource> channel = ChannelAt(BGMsource, index);
    if (!channel) return;
    channel->Stop();
    // Without this, the next PlayBGM of the same index would find its clip still set and return
    // without playing.
    channel->SetClip(nullptr);
}

// ScenarioManager calls this once a story's scene has loaded, and UnPauseBGM when it unloads.
void SoundManager::PauseBGM() {
    for (int i = 0; i < kPausedMusicChannels; ++i)
        if (auto channel = ChannelAt(BGMsource, i)) channel->Pause();
}

void SoundManager::UnPauseBGM() {
    for (int i = 0; i < kPausedMusicChannels; ++i)
        if (auto channel = ChannelAt(BGMsource, i)) channel->UnPause();
}

void SoundManager::PlayBGM_FadeIn(int index, float fadetime) {
    Ref<AudioSource> channel = ChannelAt(BGMsource, index);
    if (!channel) return;
    // Silenced before playback starts, so the track is not heard at its old volume first. If the
    // track is already set, PlayBGM leaves it running and it rises again from zero.
    channel->SetVolume(0);
    PlayBGM(index);
    plat::Tweens::ToVolume(channel, volume.BGM, fadetime);
}

void SoundManager::StopBGM_FadeOut(int index, float fadetime) {
    // Only the volume is tweened here; the clip stays set on the channel.
    if (Ref<AudioSource> channel = ChannelAt(BGMsource, index)) plat::Tweens::ToVolume(channel, 0, fadetime);
}

// The pitch is a change, not a target: from 1.0, a value of 0.2 leads to 1.2, and a second such
// call to 1.4 once the first has finished.
void SoundManager::PlayBGM_PitchChange(int index, float pitch, float time) {
    if (Ref<AudioSource> channel = ChannelAt(BGMsource, index))
        plat::Tweens::ToPitch(channel, channel->Pitch() + pitch, time);
}

void SoundManager::PlaySE(int index) {
    PlayOnFirstIdle(SEsources, SE, index, SE_Mixer);
}

void SoundManager::StopSE() {
    StopAndClear(SEsources);
}

void SoundManager::PlayVoice(int index) {
    PlayOnFirstIdle(Voicesources, Voice, index, Voice_Mixer);
}

void SoundManager::StopVoice() {
    StopAndClear(Voicesources);
}

void SoundManager::PlaySystemVoice(int index) {
    PlayOnFirstIdle(SystemVoicesources, SystemVoice, index, Voice_Mixer);
}

// A second call while the first clip still plays takes the next idle channel, so the two sound
// together.
void SoundManager::PlayGachaBGM(int index) {
    PlayOnFirstIdle(GachaBGMsources, GachaBGM, index, BGM_Mixer);
}

void SoundManager::StopGachaBGM() {
    auto playing = std::find_if(GachaBGMsources.begin(), GachaBGMsources.end(),
                                [](const Ref<AudioSource>& channel) { return channel->IsPlaying(); });
    if (playing != GachaBGMsources.end()) (*playing)->Stop();
}

void SoundManager::StopGachaBGM2(int index) {
    (void)index;
    StopAndClear(GachaBGMsources);
}

bool SoundManager::SetClip(Table table, int index, std::shared_ptr<AudioClip> clip) {
    Clips& clips = ClipsOf(table);
    // Tables never grow here: with 160 voice slots, index 159 is accepted and 160 is refused,
    // leaving the clip with the caller.
    if (!InRange(clips, index)) return false;
    clips[index] = std::move(clip);
    return true;
}

void SoundManager::ReleaseClip(Table table, int index, const std::shared_ptr<AudioClip>& stored) {
    if (!stored) return;
    // Released before the index is looked at, so a clip that SetClip refused can still be handed
    // back through this call.
    plat::assets::AssetSystem::Release(stored);
    Clips& clips = ClipsOf(table);
    if (InRange(clips, index) && clips[index] == stored) clips[index] = nullptr;
}

SoundManager::Clips& SoundManager::ClipsOf(Table table) {
    switch (table) {
        case Table::BGM:
            return BGM;
        case Table::SE:
            return SE;
        case Table::Voice:
            return Voice;
        case Table::SystemVoice:
            return SystemVoice;
        case Table::GachaBGM:
            return GachaBGM;
    }
    // Reached only by a value outside the enum.
    return SE;
}

std::string SoundManager::ClipPath(Table table, int index) {
    std::string_view name = InfoOf(table).name;
    // The name serves as both folder and file prefix, and the index is padded to at least three
    // digits: Voice 7 gives "Sound/Voice/Voice_007".
    return fmt::format("Sound/{0}/{0}_{1:03}", name, index);
}

plat::Template SoundManager::Prefab() {
    return {"SoundManager", [](Ref<plat::GameObject> root) {
                auto manager = root->AddComponent<SoundManager>();
                for (const auto& info : kTables) {
                    Clips& clips = manager->ClipsOf(info.table);
                    // The length set here is the range that playing, SetClip and ReleaseClip check
                    // against.
                    clips.resize(info.length);
                    for (int i = 0; i < info.length; ++i)
                        clips[i] = plat::assets::Resources::Load<AudioClip>(ClipPath(info.table, i));
                }
            }};
}
