/*
 * Checks which channel a sound is played on, when a request is ignored, and how pausing, fading
 * and stopping leave the channels. A play call takes an index into a clip table and puts that clip
 * on an audio source of the matching kind. Music has a fixed channel for each index, whereas
 * effects and gacha music take a free one. Most results are read from the audio log, which records
 * every play and stop, and the rest from the sources themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/AssetLoader.h"
#include "foundation/FoundationContent.h"
#include "foundation/SoundManager.h"
#include "platform/assets/Content.h"
#include "platform/audio/AudioLog.h"
#include "platform/core/Template.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/content/ContentFixture.h"

using namespace plat;
using Table = SoundManager::Table;

namespace {

class Sound : public plat::testing::EngineFixture {
  protected:
    Ref<SoundManager> sound;

    void SetUp() override {
        EngineFixture::SetUp();
        FoundationContent::Register();
        sound = Instantiate(SoundManager::Prefab())->GetComponent<SoundManager>();
        // The channels are made when the component starts, so the source lists are not ready until
        // a frame has run.
        Frame();
    }
    static int Count(AudioAction kind, const std::string& clip) {
        int n = 0;
        // The comparison gives true or false, which adds 1 or 0 to the count.
        for (const auto& r : AudioLog::Records()) n += r.Kind == kind && r.Clip == clip;
        return n;
    }
};

TEST_F(Sound, ChannelsOfEachKindAreMadeAtStartAndRouteToTheirMixers) {
    EXPECT_EQ(sound->BGMsource.size(), 7u);
    EXPECT_EQ(sound->SEsources.size(), 40u);
    EXPECT_EQ(sound->Voicesources.size(), 103u);
    EXPECT_EQ(sound->SystemVoicesources.size(), 103u);
    EXPECT_EQ(sound->GachaBGMsources.size(), 6u);
    // All kinds live on the same object: 7 + 40 + 103 + 103 + 6 = 259.
    EXPECT_EQ(sound->GetGameObject()->GetComponents<AudioSource>().size(), 259u);

    // Puts a clip with a known name into the voice slot that a row below plays.
    sound->SetClip(Table::Voice, 51, AudioClip::Make("VoAppear", 1));
    struct Case {
        std::function<void()> play;
        std::string clip;
        std::string group;
        // A reference, so that the check searches the manager's own channel list and not a copy.
        const SoundManager::Channels& channels;
        bool loop;
    };
    const Case cases[] = {
        {[&] { sound->PlayBGM(5); }, "BGM_005", "BGM", sound->BGMsource, true},
        {[&] { sound->PlaySE(7); }, "SE_007", "SE", sound->SEsources, false},
        {[&] { sound->PlayVoice(51); }, "VoAppear", "Voice", sound->Voicesources, false},
        {[&] { sound->PlaySystemVoice(44); }, "SystemVoice_044", "Voice", sound->SystemVoicesources, false},
        {[&] { sound->PlayGachaBGM(3); }, "GachaBGM_003", "BGM", sound->GachaBGMsources, false},
    };
    for (const auto& c : cases) {
        c.play();
        const auto& last = AudioLog::Records().back();
        EXPECT_EQ(last.Clip, c.clip);
        EXPECT_EQ(last.Group, c.group) << c.clip;
        EXPECT_EQ(last.Kind, AudioAction::Play) << c.clip;
        EXPECT_EQ(last.Source->Loop(), c.loop) << c.clip;
        bool onItsKind = false;
        // Any channel of the right kind will do here, because for most kinds the index does not
        // say which one is used.
        for (const auto& channel : c.channels) onItsKind |= channel == last.Source;
        EXPECT_TRUE(onItsKind) << c.clip;
    }
    // Gacha index 3 lands on channel 0, so the index chooses the clip and not the channel.
    EXPECT_EQ(AudioLog::Records().back().Source, sound->GachaBGMsources[0]);
}

TEST_F(Sound, MusicOfTheClipAlreadyOnItsChannelIsNotStartedAgain) {
    sound->SetClip(Table::BGM, 3, AudioClip::Make("Battle01", 90));
    sound->PlayBGM(3);
    // The repeated call must leave the running music alone, and the zero stop count rules out a
    // silent restart.
    sound->PlayBGM(3);
    EXPECT_EQ(Count(AudioAction::Play, "Battle01"), 1);
    EXPECT_EQ(Count(AudioAction::Stop, "Battle01"), 0);
    EXPECT_TRUE(sound->BGMsource[3]->IsPlaying());
}

TEST_F(Sound, PausedMusicStaysPausedWhenItsClipIsPlayedAgainUntilUnpaused) {
    sound->SetClip(Table::BGM, 4, AudioClip::Make("Jingle", 30));
    sound->PlayBGM(0);
    // Channel 0 is among those that pause and channel 4 is not, so one PauseBGM call shows both
    // behaviours.
    sound->PlayBGM(4);
    sound->PauseBGM();
    // The clip is already on its channel, so this call starts nothing and must not lift the pause
    // either.
    sound->PlayBGM(0);
    EXPECT_FALSE(sound->BGMsource[0]->IsPlaying());
    EXPECT_TRUE(sound->BGMsource[4]->IsPlaying()) << "channels 4 to 6 do not pause";
    AdvanceMs(100);
    EXPECT_FALSE(sound->BGMsource[0]->IsPlaying());
    sound->UnPauseBGM();
    EXPECT_TRUE(sound->BGMsource[0]->IsPlaying());
    // The single play record shows that unpausing resumed the music instead of starting it again.
    EXPECT_EQ(Count(AudioAction::Play, "BGM_000"), 1);
}

TEST_F(Sound, AnEffectBeyondTheBusyChannelsIsDroppedQuietly) {
    // One request more than there are channels: the first 40 fill them all and the last finds none
    // free.
    for (int i = 0; i < 41; ++i) sound->PlaySE(6);
    EXPECT_EQ(Count(AudioAction::Play, "SE_006"), 40);
    for (const auto& channel : sound->SEsources) EXPECT_TRUE(channel->IsPlaying());
    // Long enough for the effects to finish, so the next request can take the first channel again.
    AdvanceMs(500);
    sound->PlaySE(7);
    EXPECT_EQ(AudioLog::Records().back().Source, sound->SEsources[0]) << "a finished channel is reused first";
    EXPECT_EQ(sound->SEsources[1]->GetClip()->Name(), "SE_006") << "a finished channel keeps its clip";
    EXPECT_TRUE(Log().Lines(log::Level::Error).empty());
    EXPECT_TRUE(Log().Lines(log::Level::Warning).empty());
}

TEST_F(Sound, StopGachaBGMStopsTheLowerChannelAndStopGachaBGM2StopsEveryOne) {
    sound->PlayGachaBGM(3);
    sound->PlayGachaBGM(4);
    // The two pieces hold channels 0 and 1. This call ends the lower one, which keeps its clip,
    // and leaves the other playing.
    sound->StopGachaBGM();
    EXPECT_FALSE(sound->GachaBGMsources[0]->IsPlaying());
    EXPECT_EQ(sound->GachaBGMsources[0]->GetClip()->Name(), "GachaBGM_003");
    EXPECT_TRUE(sound->GachaBGMsources[1]->IsPlaying());

    sound->PlayGachaBGM(6);
    // Unlike the call above, this one also clears the clips, on every gacha channel.
    sound->StopGachaBGM2(5);
    for (const auto& channel : sound->GachaBGMsources) {
        EXPECT_FALSE(channel->IsPlaying());
        EXPECT_EQ(channel->GetClip(), nullptr);
    }
}

TEST_F(Sound, IndicesOutsideTheTablesOrChannelsAreIgnored) {
    struct Case {
        std::function<void(int)> call;
        int firstOutside;
    };
    // The number in each row is the first index past the end, so 7 music entries allow 0 to 6. A
    // value below zero and a very large one are tried as well.
    const Case cases[] = {
        {[&](int i) { sound->PlayBGM(i); }, 7},
        {[&](int i) { sound->StopBGM(i); }, 7},
        {[&](int i) { sound->PlayBGM_FadeIn(i, 1); }, 7},
        {[&](int i) { sound->StopBGM_FadeOut(i, 1); }, 7},
        {[&](int i) { sound->PlayBGM_PitchChange(i, 0.5f, 1); }, 7},
        {[&](int i) { sound->PlaySE(i); }, 100},
        {[&](int i) { sound->PlayVoice(i); }, 160},
        {[&](int i) { sound->PlaySystemVoice(i); }, 50},
        {[&](int i) { sound->PlayGachaBGM(i); }, 10},
        {[&](int i) { EXPECT_FALSE(sound->SetClip(Table::SE, i, AudioClip::Make("x", 1))); }, 100},
    };
    for (const auto& c : cases)
        for (int index : {-1, c.firstOutside, 100000}) c.call(index);
    Frame();
    // The log is still empty although every call ran three times, so no rejected index reached a
    // channel.
    EXPECT_TRUE(AudioLog::Records().empty());

    // Index 8 is now inside the table of 9 entries but beyond the 7 channels, so the limit of the
    // table alone is not enough.
    sound->BGM.resize(9, AudioClip::Make("Extra", 10));
    sound->PlayBGM(8);
    EXPECT_TRUE(AudioLog::Records().empty()) << "a music entry without a channel is not played";
}

TEST_F(Sound, FadesTweenTheMusicChannelsVolume) {
    sound->PlayBGM_FadeIn(1, 0.5f);
    // The fade starts the music at volume zero in the call itself; the rise follows over the next
    // frames.
    EXPECT_EQ(sound->BGMsource[1]->Volume(), 0.0f);
    EXPECT_TRUE(sound->BGMsource[1]->IsPlaying());
    AdvanceGameMs(500);
    // One frame beyond the fade's 500 ms, so that the tween has reached its end value.
    Frame();
    EXPECT_EQ(sound->BGMsource[1]->Volume(), 1.0f);
    sound->StopBGM_FadeOut(1, 0.2f);
    AdvanceGameMs(300);
    EXPECT_EQ(sound->BGMsource[1]->Volume(), 0.0f);
    EXPECT_TRUE(sound->BGMsource[1]->IsPlaying()) << "the channel goes on, silent";
}

TEST_F(Sound, ASecondManagerRemovesItsOwnObjectWhileTheFirstPlaysOn) {
    sound->PlayBGM(0);
    auto second = Instantiate(SoundManager::Prefab());
    Frame();
    // The whole object goes here, while a plain singleton's second copy loses just its component
    // and logs an error.
    EXPECT_FALSE(second);
    EXPECT_TRUE(sound);
    EXPECT_EQ(SoundManager::Instance(), sound);
    EXPECT_TRUE(sound->BGMsource[0]->IsPlaying());
    EXPECT_TRUE(Log().Lines(log::Level::Error).empty()) << "the base's creation check does not apply";
}

TEST_F(Sound, ReleasingARunTimeSlotHandsBackOnlyTheCallersOwnClip) {
    Content().RegisterClip("Sound/Unit101/VoAppear", 1);
    Content().RegisterClip("Sound/Trainer7/VoAppear", 1);
    auto loader = GameObject::Create("AssetLoader")->AddComponent<AssetLoader>();
    // The two loads hold one handle each, and the second SetClip then replaces the first clip in
    // the same slot.
    auto first = Await(loader->Load<AudioClip>("Sound/Unit101/VoAppear"));
    auto second = Await(loader->Load<AudioClip>("Sound/Trainer7/VoAppear"));
    sound->SetClip(Table::Voice, 82, first);
    sound->SetClip(Table::Voice, 82, second);

    // The first clip is no longer in the slot, so the slot stays as it is, yet the caller's handle
    // is still given back and the count falls from 2 to 1.
    sound->ReleaseClip(Table::Voice, 82, first);
    EXPECT_EQ(sound->Voice[82], second) << "another caller's clip in the slot stays";
    EXPECT_EQ(Content().LiveHandles(), 1);
    // This clip is the one in the slot, so releasing it empties the slot and returns the last
    // handle.
    sound->ReleaseClip(Table::Voice, 82, second);
    EXPECT_EQ(sound->Voice[82], nullptr);
    EXPECT_EQ(Content().LiveHandles(), 0);
}

}  // namespace
