/*
 * Tests how TrainerSound.Init fills the shared effect and voice tables, sound->SE and
 * sound->Voice, with one monster's eleven clips. The enemy row names the clip folder, while the
 * monster number passed to Init picks the slots, so the same enemy can land in different places.
 * Load counts, slot contents and the audio log show that the loads run side by side, that a
 * missing clip faults the task, and that destroying a monster clears just the slots that still
 * hold its clips.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "battle/enemy/TrainerSound.h"
#include "platform/assets/Content.h"
#include "platform/audio/AudioLog.h"
#include "tests/battle/enemy/TrainerFixture.h"
#include "tests/support/TestLog.h"

namespace {

// Path endings joined to "Sound/" and a row's Sound value, giving for example Sound/Lumo/VoDead.
// The first is the effect and the other ten are voices, which is why a monster takes one SE slot
// and ten voice slots.
const char* const kClips[] = {"/Attack",       "/VoAttack",         "/VoAppear",    "/VoDead",
                              "/VoWin",        "/VoLose",           "/VoDamage",    "/VoCriticalWait15",
                              "/VoCritical15", "/VoCriticalWait20", "/VoCritical20"};

class TrainerSoundTest : public TrainerFixture {
  protected:
    void SetUp() override {
        TrainerFixture::SetUp();
        LoadRows<ClientEnemyData>({{{"EnemyID", 1}, {"Element", 1}, {"Sound", "Lumo"}},
                                   {{"EnemyID", 2}, {"Element", 2}, {"Sound", "Brisk"}},
                                   {{"EnemyID", 3}, {"Element", 3}, {"Sound", "Cedar"}}});
        auto& content = plat::assets::Content::Instance();
        for (const char* clip : kClips) {
            content.RegisterClip(std::string("Sound/Lumo") + clip, 1.0f);
            content.RegisterClip(std::string("Sound/Cedar") + clip, 1.0f);
            // Brisk is left without its VoDead clip, so that loading enemy 2 must fail.
            if (std::string(clip) != "/VoDead") content.RegisterClip(std::string("Sound/Brisk") + clip, 1.0f);
        }
    }

    // The trainer comes back through the reference because the caller needs it for Init.
    plat::Ref<TrainerSound> MakeSound(int enemyId, plat::Ref<TrainerController>& trainer) {
        trainer = AddTrainer(enemyId);
        return trainer->GetGameObject()->AddComponent<TrainerSound>();
    }

    // An empty slot reads as an empty name, so a missing clip fails a comparison instead of
    // dereferencing a null reference.
    std::string VoiceIn(int slot) const { return sound->Voice[slot] ? sound->Voice[slot]->Name() : ""; }
};

TEST_F(TrainerSoundTest, EachMonsterNumberLoadsIntoItsOwnSlots) {
    struct Case {
        int no, enemy;
        const char* folder;
        int effect, appear, dead, attack, critical20;
    };
    const auto before81 = sound->Voice[81], before92 = sound->Voice[92];
    plat::Ref<TrainerSound> voices;
    // A monster's ten voices start 11 slots after those of the number before it: 71 to 80, 82 to
    // 91 and 93 to 102, leaving 81 and 92 untouched. The effect slot is the number plus 2. Number
    // 2 uses enemy 1 again, which shows that the folder does not follow the number.
    for (const Case& c : {Case{1, 1, "Lumo", 3, 71, 72, 75, 80}, Case{3, 3, "Cedar", 5, 93, 94, 97, 102},
                          Case{2, 1, "Lumo", 4, 82, 83, 86, 91}}) {
        plat::Ref<TrainerController> trainer;
        voices = MakeSound(c.enemy, trainer);
        const std::string folder = std::string("Sound/") + c.folder;
        struct Slot {
            int slot;
            const char* clip;
        };
        const Slot slots[] = {
            {c.appear, "VoAppear"}, {c.dead, "VoDead"}, {c.attack, "VoAttack"}, {c.critical20, "VoCritical20"}};
        auto& content = plat::assets::Content::Instance();
        const auto asked = [&](const char* clip) { return content.LoadCount(folder + "/" + clip); };
        // Lumo is loaded in two of the passes, so the counts are compared with those taken just
        // before Init, not with zero.
        std::vector<int> before;
        for (const Slot& s : slots) before.push_back(asked(s.clip));
        const int attackBefore = asked("Attack");
        Await(voices->Init(*trainer, c.no));
        for (size_t i = 0; i < std::size(slots); ++i) {
            EXPECT_EQ(VoiceIn(slots[i].slot), slots[i].clip) << "monster " << c.no << ", slot " << slots[i].slot;
            EXPECT_EQ(asked(slots[i].clip) - before[i], 1) << folder << "/" << slots[i].clip;
        }
        ASSERT_TRUE(sound->SE[c.effect]) << "monster " << c.no;
        EXPECT_EQ(sound->SE[c.effect]->Name(), "Attack") << "monster " << c.no;
        EXPECT_EQ(asked("Attack") - attackBefore, 1) << folder;
        EXPECT_EQ(voices->seAttack, c.effect);
        EXPECT_EQ(voices->voiceCritical20, c.critical20);
    }
    EXPECT_EQ(sound->Voice[81], before81) << "the gaps between the monsters stay free";
    EXPECT_EQ(sound->Voice[92], before92);

    plat::AudioLog::Clear();
    voices->VoiceAttack();
    voices->VoiceCriticalWait15();
    Frame();
    std::vector<std::string> played;
    for (const auto& r : plat::AudioLog::Records())
        if (r.Kind == plat::AudioAction::Play) played.push_back(r.Clip);
    ASSERT_EQ(played.size(), 3u) << "the attack is an effect and a voice, the charge a voice only";
    EXPECT_EQ(played, (std::vector<std::string>{"Attack", "VoAttack", "VoCriticalWait15"}));
}

TEST_F(TrainerSoundTest, AllElevenLoadsAreAskedForBeforeTheFirstEnds) {
    auto& content = plat::assets::Content::Instance();
    // The latency keeps the loads open past the first frame. Loading one after another would show
    // a count of 1 for the first clip and 0 for the rest.
    for (const char* clip : kClips) content.SetLatency(std::string("Sound/Lumo") + clip, 5);
    plat::Ref<TrainerController> trainer;
    auto voices = MakeSound(1, trainer);
    auto init = voices->Init(*trainer, 1);
    Frame();
    for (const char* clip : kClips)
        EXPECT_EQ(content.LoadCount(std::string("Sound/Lumo") + clip), 1) << clip << " is asked for";
    EXPECT_FALSE(sound->SE[3]) << "no load has ended yet";
    for (int slot = 71; slot <= 80; ++slot) EXPECT_FALSE(sound->Voice[slot]) << "slot " << slot;
    Await(init);
    EXPECT_TRUE(sound->SE[3]);
    for (int slot = 71; slot <= 80; ++slot) EXPECT_TRUE(sound->Voice[slot]) << "slot " << slot;
}

TEST_F(TrainerSoundTest, AMissingVoiceFailsTheSetUp) {
    plat::Ref<TrainerController> trainer;
    auto voices = MakeSound(2, trainer);
    plat::testing::TestLog log;
    auto init = voices->Init(*trainer, 1);
    // Polling IsCompleted leaves the fault in the task, where the next check reads it.
    RunUntil([&] { return init.IsCompleted(); });
    EXPECT_TRUE(init.IsFaulted());
    EXPECT_TRUE(log.Contains("AssetBundle Load Error. AssetName : Sound/Brisk/VoDead"));
}

TEST_F(TrainerSoundTest, ADestroyedMonsterEmptiesItsSlotsButNotOnesRefilledSince) {
    plat::Ref<TrainerController> first, second;
    auto a = MakeSound(1, first);
    Await(a->Init(*first, 1));
    auto b = MakeSound(3, second);
    Await(b->Init(*second, 1));  // a later battle's monster in the same slots
    const auto refilled = sound->Voice[71];
    plat::Destroy(a->GetGameObject());
    Frame();
    // The slot holds Cedar's clip by now, so Lumo's clean-up has to leave it alone.
    EXPECT_EQ(sound->Voice[71], refilled);
    plat::Destroy(b->GetGameObject());
    Frame();
    EXPECT_FALSE(sound->Voice[71]);
    EXPECT_FALSE(sound->SE[3]);
}

}  // namespace
