/*
 * Follows a skill use through the battle on a controlled game clock: cut-in, item drop, opening,
 * note game with video, closing, effect, and preparation of the next use. The first test checks
 * each stage just before and just after its boundary, so its time steps build on one another and
 * cannot be reordered. The second loads the real master table and prepares every sample skill in
 * turn. Both compare the video file on disk with the generated sample bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "battle/BattleUnitUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/storage/AppData.h"
#include "platform/time/Time.h"
#include "tests/battle/skills/SkillFixture.h"

namespace {

class SkillUseTest : public SkillFixture {
  protected:
    // Binary mode keeps the bytes unchanged for comparison with the generated video. A file that
    // cannot be opened gives an empty string, so the comparison fails instead of throwing.
    std::string FileBytes(const std::string& name) const {
        std::ifstream in(AppDataDir() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool FileThere(const std::string& name) const { return std::filesystem::exists(AppDataDir() / name); }
    // Gives the first buff with this ability, or -1 when the slot holds none; the test uses -1 to
    // show that nothing has been applied yet.
    float BuffValue(int slot, int abilityID) const {
        for (const auto& buff : Slot(slot)->Buffs)
            if (buff->AbilityID == abilityID) return buff->Value;
        return -1.0f;
    }
};

TEST_F(SkillUseTest, AUseAtSpeedTwoRunsItsStepsAtScaleOneAndRestoresTheBattleAfterwards) {
    Chart(Notes({{"don", "500"}}));
    // A leftover file under the very name the skill will use, written before Start, shows that
    // preparation replaces old content rather than keeping it.
    const std::string stale = plat::storage::AppData::SafeFileName("SkillVideo_101_1") + ".mp4";
    plat::storage::AppData::WriteAllBytes(stale, std::string_view("left from an earlier run"));
    Start();
    battle->SpeedChange();
    ASSERT_EQ(plat::Time::TimeScale(), 2.0f);
    auto skill = SkillOf(1);
    const std::string file = VideoFile();
    EXPECT_EQ(file, plat::storage::AppData::SafeFileName("SkillVideo_101_1") + ".mp4");
    EXPECT_EQ(FileBytes(file), SkillContent::MakeMp4(SkillContent::kSampleVideoMs));

    Fire();
    EXPECT_EQ(plat::Time::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(units->SkillGuage->Value(), 60.0f);
    // Keeps hold of this use's cut-in and canvas, because the skill's own members point to new
    // objects once the next use is prepared.
    auto cutin = skill->cutin;
    auto canvas = skill->go;
    EXPECT_TRUE(Shown(cutin));
    // The cut-in is still up after 2150 ms and gone by 2180 ms, so its end lies within that 30 ms
    // window.
    AdvanceGameMs(2150);
    EXPECT_TRUE(Shown(cutin));
    AdvanceGameMs(30);
    EXPECT_FALSE(Shown(cutin));
    auto drop = plat::GameObject::Find("DropItem(Clone)");
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->GetTransform()->Parent(), Slot(1)->GetTransform());
    EXPECT_EQ(drop->GetTransform()->LocalPosition(), (plat::Vector3{0.0f, 175.0f, 0.0f}));
    EXPECT_TRUE(Shown(units->battleUnitUI->GetGameObject()));
    EXPECT_FALSE(Shown(canvas));

    AdvanceGameMs(500);  // the effect's 500 ms: panels away, canvas up
    EXPECT_FALSE(Shown(units->battleUnitUI->GetGameObject()));
    EXPECT_TRUE(Shown(canvas));
    // Panels are reached by child index, so reordering the canvas's children breaks these checks.
    auto lane = canvas->GetTransform()->GetChild(1);
    AdvanceGameMs(1010);  // the lane shows as its tween starts, the points 700 ms later
    EXPECT_TRUE(lane->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(lane->GetChild(0)->GetGameObject()->ActiveSelf());
    AdvanceGameMs(700);
    EXPECT_TRUE(lane->GetChild(1)->GetGameObject()->ActiveSelf());
    AdvanceGameMs(100);  // the opening's end: the effect line and the speed button
    EXPECT_EQ(GameOf(1)->KoukaText->GetText(), "攻撃力 : <color=red>0</color>%");
    EXPECT_TRUE(Shown(canvas->GetTransform()->GetChild(0)->GetChild(3)->GetGameObject()));

    // From here the wait is on a condition, not a fixed time, since the video and the note game
    // start together with the music pause.
    ASSERT_TRUE(RunUntil([&] { return GameOf(1)->isPlaying; }));
    EXPECT_TRUE(skill->videoPlayer->IsPlaying());
    EXPECT_TRUE(skill->skillAlphaMask->Enabled());
    // One paused channel out of the four is enough.
    bool musicPaused = false;
    for (int channel = 0; channel <= 3; ++channel)
        if (auto source = sound->BGMsource[static_cast<size_t>(channel)]) musicPaused |= source->IsPaused();
    EXPECT_TRUE(musicPaused);
    // The chart's only note is at 500, so a press at 490 is 10 early and must still count as a
    // hit.
    UntilNoteClock(490);
    PointerDown(GameOf(1)->Beats);
    PointerUp(GameOf(1)->Beats);
    EXPECT_EQ(GameOf(1)->ComboCount, 1);
    EXPECT_EQ(GameOf(1)->ComboText->GetText(), "1");
    EXPECT_EQ(Plays("SE_017"), 1);

    ASSERT_TRUE(RunUntil([&] { return Log().Contains("Video Finish"); }));
    // The end of the video does not end the use: the battle stays in skill activation until the
    // closing is over.
    EXPECT_EQ(battle->CurrentState(), BattleState::SkillActivation);
    // The buff is absent at 890 ms and present at 920 ms, which places the effect after the
    // closing rather than at the end of the video.
    AdvanceGameMs(890);  // the closing: nothing applied yet
    EXPECT_EQ(BuffValue(1, 501), -1.0f);
    AdvanceGameMs(30);
    EXPECT_FLOAT_EQ(BuffValue(1, 501), 0.05f);
    // The effect is applied while the scale is still 1; the player's speed two returns only when
    // the use ends.
    EXPECT_EQ(plat::Time::TimeScale(), 1.0f);
    UntilUseEnds();
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
    EXPECT_EQ(plat::Time::TimeScale(), 2.0f);
    EXPECT_TRUE(Shown(units->battleUnitUI->GetGameObject()));
    EXPECT_FALSE(skill->skillAlphaMask->Enabled());
    EXPECT_FALSE(FileThere(file));
    // The used video is deleted first, then the next use is prepared: a different canvas and the
    // same file name again. Comparing with the saved canvas rules out the old one, and the new one
    // must stay hidden.
    ASSERT_TRUE(RunUntil([&] { return skill->go && skill->go != canvas && FileThere(file); }));
    EXPECT_FALSE(Shown(skill->go));
}

TEST_F(SkillUseTest, EverySampleSkillPreparesWithItsOwnCutInChartAndVideo) {
    Start();
    std::ifstream in(std::filesystem::path(VD_SOURCE_DIR) / "assets" / "master" / "UnitSkillData.json");
    std::ostringstream text;
    text << in.rdbuf();
    ClientUnitSkillData::LoadText(text.str());
    // Both ends of the sample range are included.
    for (int id = SkillContent::kFirstSample; id <= SkillContent::kLastSample; ++id) {
        auto row = ClientUnitSkillData::Instance()->Find(id);
        ASSERT_TRUE(row) << id;
        *Slot(1)->UnitSkillData = *row;
        // The sample's row was copied over the slot's own row just above, so Init works on this
        // sample's data. The checks after it read what that Init left behind, which is why they
        // follow the await.
        auto skill = SkillOf(1);
        EXPECT_NO_THROW(Await(skill->Init(Slot(1), id))) << id;
        EXPECT_EQ(skill->cutin->Name(), "Cutin_" + std::to_string(id) + "(Clone)");
        EXPECT_EQ(FileBytes(skill->VideoFileName()), SkillContent::MakeMp4(SkillContent::kSampleVideoMs)) << id;
        EXPECT_GT(GameOf(1)->Notes.size(), 0u) << id;
    }
}

}  // namespace
