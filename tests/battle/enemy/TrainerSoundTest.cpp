#include <gtest/gtest.h>

#include <string>

#include "battle/enemy/TrainerSound.h"
#include "platform/assets/Content.h"
#include "platform/audio/AudioLog.h"
#include "tests/battle/enemy/TrainerFixture.h"
#include "tests/support/TestLog.h"

namespace {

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
            if (std::string(clip) != "/VoDead") content.RegisterClip(std::string("Sound/Brisk") + clip, 1.0f);
        }
    }

    plat::Ref<TrainerSound> MakeSound(int enemyId, plat::Ref<TrainerController>& trainer) {
        trainer = AddTrainer(enemyId);
        return trainer->GetGameObject()->AddComponent<TrainerSound>();
    }

    std::string VoiceIn(int slot) const { return sound->Voice[slot] ? sound->Voice[slot]->Name() : ""; }
};

TEST_F(TrainerSoundTest, EachMonsterNumberLoadsIntoItsOwnSlots) {
    plat::Ref<TrainerController> trainer;
    auto voices = MakeSound(1, trainer);
    const auto before81 = sound->Voice[81], before92 = sound->Voice[92];
    Await(voices->Init(*trainer, 2));
    struct Slot {
        int slot;
        const char* clip;
    };
    for (const Slot& s : {Slot{82, "VoAppear"}, Slot{83, "VoDead"}, Slot{86, "VoAttack"}, Slot{88, "VoCriticalWait15"},
                          Slot{91, "VoCritical20"}})
        EXPECT_NE(VoiceIn(s.slot).find(s.clip), std::string::npos) << "slot " << s.slot << " holds " << VoiceIn(s.slot);
    ASSERT_TRUE(sound->SE[4]);
    EXPECT_NE(sound->SE[4]->Name().find("Attack"), std::string::npos);
    EXPECT_EQ(sound->Voice[81], before81);
    EXPECT_EQ(sound->Voice[92], before92);
    EXPECT_EQ(voices->seAttack, 4);
    EXPECT_EQ(voices->voiceCritical20, 91);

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
    EXPECT_EQ(sound->Voice[71], refilled);
    plat::Destroy(b->GetGameObject());
    Frame();
    EXPECT_FALSE(sound->Voice[71]);
    EXPECT_FALSE(sound->SE[3]);
}

}  // namespace
