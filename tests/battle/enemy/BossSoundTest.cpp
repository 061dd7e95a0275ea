/*
 * Checks which voice and effect clips a boss loads, which sound manager slots they land in, and
 * what is played from them. A row's "Sound" folder and the enemy id decide the set: the folder
 * gives the asset path, the id gives the list of clips. The slots belong to the shared sound
 * manager rather than to the boss, so tests that look for empty slots reset them before building.
 * Loads are followed through the content's load counts and playback through the audio log.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/enemy/BossSound.h"
#include "platform/assets/Content.h"
#include "platform/audio/AudioLog.h"
#include "tests/battle/enemy/BossFixture.h"

namespace {

class BossSoundTest : public BossFixture {
  protected:
    // Adds the enemy row first and then writes the folder into the row just appended, so nothing
    // may be added to enemyRows between the two steps.
    void AddVoicedRow(int id, const std::string& folder) {
        AddEnemyRow(id);
        enemyRows.back()["Sound"] = folder;
    }

    // Gives an empty string for an empty slot, so callers can compare names without testing the
    // pointer.
    std::string Clip(const SoundManager::Clips& clips, int slot) const {
        return clips[static_cast<size_t>(slot)] ? clips[static_cast<size_t>(slot)]->Name() : "";
    }

    // The clips a boss stored, as "slot suffix" in slot order: the effect first, then the voices.
    std::vector<std::string> Stored(const BossSound& s) const {
        std::vector<std::string> out;
        if (!Clip(sound->SE, s.seAttack).empty()) out.push_back(Clip(sound->SE, s.seAttack));
        // Relies on the voice slots of one boss being contiguous from voiceAppear to voiceEtc3,
        // for the first boss 71 to 93.
        for (int slot = s.voiceAppear; slot <= s.voiceEtc3; ++slot)
            if (!Clip(sound->Voice, slot).empty()) out.push_back(Clip(sound->Voice, slot));
        return out;
    }

    // Keeps the log's order and drops records of other actions, so the result can be compared as a
    // plain sequence of clip names.
    static std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (const auto& r : plat::AudioLog::Records())
            if (r.Kind == plat::AudioAction::Play) out.push_back(r.Clip);
        return out;
    }
};

// Suffixes that follow "Sound/<folder>". The first is the attack effect, which goes to an SE slot;
// the others are voices.
const std::vector<std::string> kMount = {"/Attack",
                                         "/VoAppear",
                                         "/VoDead",
                                         "/VoWin",
                                         "/VoDamage",
                                         "/VoAttack1",
                                         "/VoAttack2",
                                         "/VoAttack3",
                                         "/VoCritical_Normal",
                                         "/VoCritical_Super",
                                         "/VoDeathblow",
                                         "/VoCriticalWait",
                                         "/VoEtc1",
                                         "/VoEtc2",
                                         "/VoEtc3"};
// The same as kMount without the last two, VoEtc2 and VoEtc3.
const std::vector<std::string> kMenhera = {"/Attack",
                                           "/VoAppear",
                                           "/VoDead",
                                           "/VoWin",
                                           "/VoDamage",
                                           "/VoAttack1",
                                           "/VoAttack2",
                                           "/VoAttack3",
                                           "/VoCritical_Normal",
                                           "/VoCritical_Super",
                                           "/VoDeathblow",
                                           "/VoCriticalWait",
                                           "/VoEtc1"};
// The longest set: five attack voices, four blows and four charge voices, but no VoEtc clip.
const std::vector<std::string> kArashiKing = {
    "/Attack",          "/VoAppear",       "/VoDead",       "/VoWin",        "/VoDamage",          "/VoAttack1",
    "/VoAttack2",       "/VoAttack3",      "/VoAttack4",    "/VoAttack5",    "/VoCritical_Normal", "/VoCritical_Super",
    "/VoDeathblow",     "/VoDeathblow2",   "/VoDeathblow3", "/VoDeathblow4", "/VoCriticalWait",    "/VoCriticalWait2",
    "/VoCriticalWait3", "/VoCriticalWait4"};

TEST_F(BossSoundTest, EachIdLoadsItsKindsClipSetIntoTheSlotsNamedForThem) {
    struct Case {
        int id;
        const std::vector<std::string>* clips;  // null: none
    };
    // The ids probe the edges of the ranges: 1201 and 1300 still load the Mount set while 1301
    // already loads the Menhera one, and 2000 has a set while 2001 has none.
    const Case cases[] = {{1003, &kMount},      {1201, &kMount}, {1250, &kMount}, {1300, &kMount}, {1301, &kMenhera},
                          {2000, &kArashiKing}, {1000, nullptr}, {1009, nullptr}, {1150, nullptr}, {2001, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Rows and mission entries left from the previous id would otherwise be built along with
        // this one.
        enemyRows.clear();
        UserManager::MissionEnemyData.clear();
        // A folder per id keeps the load counts apart, so the counts of 0 and 1 below are not
        // disturbed by earlier passes.
        const std::string folder = "Boss" + std::to_string(c.id);
        AddVoicedRow(c.id, folder);
        // Slots outlive the boss of the previous pass as far as this test is concerned, and Stored
        // would report a leftover clip as newly loaded.
        for (auto& clip : sound->SE) clip.reset();
        for (auto& clip : sound->Voice) clip.reset();
        Build({c.id});
        BossSound& voices = *Boss(0).Voices;
        // Checked before the branch on clips: the slot numbers are assigned even to a boss that
        // loads nothing.
        EXPECT_EQ(voices.seAttack, 3);
        EXPECT_EQ(voices.voiceAppear, 71);
        EXPECT_EQ(voices.voiceAttack1, 75);
        EXPECT_EQ(voices.voiceCriticalWait, 87);
        EXPECT_EQ(voices.voiceEtc1, 91);
        EXPECT_EQ(voices.voiceEtc3, 93);
        const auto stored = Stored(voices);
        if (!c.clips) {
            EXPECT_TRUE(stored.empty());
            EXPECT_EQ(plat::assets::Content::Instance().LoadCount("Sound/" + folder + "/Attack"), 0);
        } else {
            // Slot order differs from load order only where a set loads the charge voice before the blow.
            std::vector<std::string> expected;
            // Drops the leading slash, turning "/VoDead" into the clip name "VoDead".
            for (const auto& suffix : *c.clips) expected.push_back(suffix.substr(1));
            std::vector<std::string> got = stored;
            // Sorting both sides compares only which clips were loaded; the two slot checks after
            // it pin the blow and the charge voice to their places.
            std::sort(expected.begin(), expected.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, expected);
            EXPECT_EQ(Clip(sound->Voice, voices.voiceDeathblow), "VoDeathblow");
            EXPECT_EQ(Clip(sound->Voice, voices.voiceCriticalWait), "VoCriticalWait");
            EXPECT_EQ(plat::assets::Content::Instance().LoadCount("Sound/" + folder + "/Attack"), 1);
        }
        // The frame after Destroy lets the removal take effect before the next id is built into
        // the same slots.
        plat::Destroy(manager->Bosses[0]->GetGameObject());
        manager->Bosses.clear();
        Frame();
    }
}

TEST_F(BossSoundTest, BossesOneToThreeTakeTheirOwnSlotsAndPlayTheirOwnAttackEffect) {
    AddVoicedRow(1005, "Small");
    AddVoicedRow(1002, "Menhera");
    AddVoicedRow(1003, "Mount");
    Build({1005, 1002, 1003});
    // Effect slots rise by one per boss, but the voice blocks are not evenly spaced: the second
    // boss sits 29 above the first (75 to 104) and the third 30 above the second (104 to 134). The
    // same offsets hold for the charge and etc voices.
    const int se[] = {3, 4, 5}, attack1[] = {75, 104, 134}, wait[] = {87, 116, 146}, etc1[] = {91, 120, 150};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Boss(i).Voices->seAttack, se[i]);
        EXPECT_EQ(Boss(i).Voices->voiceAttack1, attack1[i]);
        EXPECT_EQ(Boss(i).Voices->voiceCriticalWait, wait[i]);
        EXPECT_EQ(Boss(i).Voices->voiceEtc1, etc1[i]);
    }
    auto& content = plat::assets::Content::Instance();
    EXPECT_EQ(content.LoadCount("Sound/Small/Attack"), 1);
    EXPECT_EQ(content.LoadCount("Sound/Menhera/Attack"), 1);
    // Both clips are named "Attack", so the played names below cannot tell them apart; this check
    // shows that the two slots hold different clips.
    EXPECT_NE(sound->SE[3], sound->SE[4]);

    // Effect 40 for the first attack, each boss's own effect for the second.
    plat::AudioLog::Clear();
    Boss(0).Voices->VoiceAttack1();
    Boss(0).Voices->VoiceAttack2();
    Boss(1).Voices->VoiceAttack2();
    Frame();
    // Every call logs two clips, the effect and then the voice, in the order of the calls.
    EXPECT_EQ(Played(),
              (std::vector<std::string>{"SE_040", "VoAttack1", "Attack", "VoAttack2", "Attack", "VoAttack2"}));
}

TEST_F(BossSoundTest, EachRequestWaitsUntilThePreviousClipIsStored) {
    AddVoicedRow(1005, "Small");
    auto& content = plat::assets::Content::Instance();
    // Has to outlast the four extra frames below, so that VoAppear is still loading when VoDead is
    // checked.
    content.SetLatency("Sound/Small/VoAppear", 5);
    auto build = StartBuild({1005});
    // Stops as soon as the slow request has gone out, which makes the frames counted next fall
    // inside its wait.
    RunUntil([&] { return content.LoadCount("Sound/Small/VoAppear") > 0; });
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(content.LoadCount("Sound/Small/VoDead"), 0);
    Await(build);
    EXPECT_EQ(content.LoadCount("Sound/Small/VoDead"), 1);
}

TEST_F(BossSoundTest, AFailingClipKeepsWhatWasStoredStopsTheSetAndFailsTheSetUp) {
    AddVoicedRow(1001, "Benkei");
    missingClips = {"Sound/Benkei/VoWin"};
    for (auto& clip : sound->Voice) clip.reset();
    for (auto& clip : sound->SE) clip.reset();
    // Holds on to the task instead of awaiting it, so the test can look at the fault and at the
    // slots filled before it.
    auto init = StartBuild({1001});
    RunUntil([&] { return init.IsCompleted(); });
    EXPECT_TRUE(init.IsFaulted());
    EXPECT_TRUE(log->Contains("AssetBundle Load Error. AssetName : Sound/Benkei/VoWin"));
    EXPECT_EQ(Clip(sound->SE, 3), "Attack");
    EXPECT_EQ(Clip(sound->Voice, 71), "VoAppear");
    EXPECT_EQ(Clip(sound->Voice, 72), "VoDead");
    // VoWin would go to slot 73. The clips requested before it stay in SE 3 and voices 71 and 72,
    // and from 73 to 93 nothing is stored.
    for (int slot = 73; slot <= 93; ++slot) EXPECT_EQ(Clip(sound->Voice, slot), "") << slot;
    EXPECT_EQ(plat::assets::Content::Instance().LoadCount("VoDamage"), 0);
}

TEST_F(BossSoundTest, ADestroyedBossEmptiesItsSlots) {
    AddVoicedRow(1005, "Small");
    Build({1005});
    // Confirms that the slot was filled at first, without which the empty slots at the end would
    // prove nothing.
    ASSERT_EQ(Clip(sound->Voice, 71), "VoAppear");
    plat::Destroy(manager->Bosses[0]->GetGameObject());
    Frame();
    EXPECT_EQ(Clip(sound->SE, 3), "");
    EXPECT_EQ(Clip(sound->Voice, 71), "");
    EXPECT_EQ(Clip(sound->Voice, 76), "");
}

}  // namespace
