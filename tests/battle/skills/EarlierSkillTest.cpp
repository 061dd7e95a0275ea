/*
 * Runs the skills of EarlierUnitSkill in a loaded battle, from the tap through cut-in, video and
 * note game to the buffs and the return to Play. StartWith gives the party one kind of skill, Fire
 * uses it, and Held then lists the buffs on both sides as text to compare. A table-driven test
 * checks the opening and ending of each kind; others cover the buff rule, target picking, failures
 * and a use that is cut short. Skill rows, chart and passives have to be set before StartWith,
 * since the battle is initialized there. A use destroys its canvas and a new one is prepared, so
 * tests keep the old reference to see it go.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "battle/BattleUnitUI.h"
#include "battle/skills/EarlierUnitSkill.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "tests/battle/skills/SkillFixture.h"

namespace {

using Kind = EarlierUnitSkill::Kind;

class EarlierSkillTest : public SkillFixture {
  protected:
    // The battle set up with every party unit carrying the member, slot 1 active, running.
    void StartWith(Kind kind, std::vector<int> rarities = {3, 5, 7}) {
        // Units 101 to 103 fill slots 1 to 3 and take their rarity from the list by position. The
        // list must hold at least three values.
        std::vector<nlohmann::ordered_json> rows;
        for (int i = 0; i < 3; ++i) {
            auto u = Unit(101 + i, i + 1);
            u["Rarerity"] = rarities[static_cast<size_t>(i)];
            rows.push_back(u);
        }
        LoadRows<ClientUnitData>(rows);
        // The names appear in the texts built by Held, and the rarities 5 and 4 decide the buff
        // rate of each monster.
        LoadRows<ClientEnemyData>({{{"EnemyID", 9001}, {"Name", "Lumo"}, {"Element", 2}, {"Rarerity", 5}},
                                   {{"EnemyID", 9002}, {"Name", "Brisk"}, {"Element", 3}, {"Rarerity", 4}}});
        Rand().PushInt(0);
        LoadBattle();
        // The maker and the passives have to be ready before Initialize, which prepares the units
        // and their skills.
        EarlierUnitSkill::InstallMaker(kind);
        PassiveManager::Instance()->Init();
        Await(battle->Initialize());
        ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::Play && battle->IsBattleStart; }))
            << ::testing::PrintToString(Log().Lines(plat::log::Level::Error));
        battle->BossCountDownTimer = 180;
        active = units->ActiveUnit;
        lumo = trainers->Trainer(0);
    }
    plat::Ref<EarlierUnitSkill> Skill(int slot = 1) const {
        return Slot(slot)->GetGameObject()->GetComponent<EarlierUnitSkill>();
    }
    // Looks at the music channels 0 to 3 and skips those without a source.
    bool MusicPaused() const {
        for (int channel = 0; channel <= 3; ++channel)
            if (auto source = sound->BGMsource[static_cast<size_t>(channel)]; source && source->IsPaused()) return true;
        return false;
    }
    // Every buff held, in order: "u1 501=0.05", "Lumo 501=0.12".
    std::vector<std::string> Held() const {
        std::vector<std::string> held;
        auto add = [&](const std::string& who, const Combatant& fighter) {
            // The general format drops trailing zeros and rounds to six significant digits, so a
            // single-precision 0.1 reads as 0.1 and a value of nothing as 0.
            for (const auto& buff : fighter.Buffs)
                held.push_back(fmt::format("{} {}={:g}", who, buff->AbilityID, buff->Value));
        };
        // Units come first in slot order, then the monsters in team order. The expected lists
        // depend on this order.
        for (int slot = 1; slot <= 3; ++slot) add("u" + std::to_string(slot), *Slot(slot));
        for (auto& t : trainers->Trainers) add(t->TrainerData->Name, *t);
        return held;
    }
    // A press and release without time between them, on the note area of slot 1. The caller first
    // brings the note clock close to the note.
    void Hit() {
        PointerDown(GameOf(1)->Beats);
        PointerUp(GameOf(1)->Beats);
    }
};

// What sets one kind of skill apart from another in its opening. Times are game time, so they hold
// at double speed too.
struct MemberCase {
    Kind kind;
    const char* canvas;
    int cutinMs;    // the cut-in shown alone
    int openingMs;  // from the tap to the video's start, in game time
    // Whether the skill plays SE_014 itself, in addition to the one from the tap.
    bool se14;
    bool panelsDown;  // while the video plays
    bool mask;
    // The combo text right after the tap; the last three kinds leave it empty.
    const char* combo;
    // Whether the kind moves the points where notes appear and are hit.
    bool pointsMoved;
};

const MemberCase kMembers[] = {
    {Kind::KelvoSkill1, "KelvoSkill1Canvas(Clone)", 2500, 3200, false, false, false, "0", false},
    {Kind::QuimbelSkill1, "QuimbelSkill1Canvas(Clone)", 2500, 3200, false, false, false, "0", false},
    {Kind::TaviskoSkill1, "TaviskoSkill1Canvas(Clone)", 2500, 3200, true, false, false, "0", false},
    {Kind::SampleSkill1, "SampleSkillCanvas(Clone)", 2167, 3667, false, false, false, "0", true},
    {Kind::SampleSkill2, "SampleSkill2Canvas(Clone)", 2167, 2867, false, true, false, "0", true},
    {Kind::SampleSkill3, "SampleSkill3Canvas(Clone)", 2167, 2967, false, true, false, "0", true},
    {Kind::SampleSkill4, "SampleSkill4Canvas(Clone)", 2167, 2967, false, true, false, "0", true},
    {Kind::SampleSkill5, "SampleSkill5Canvas(Clone)", 2167, 4667, false, true, true, "", false},
    {Kind::SampleSkill6, "SampleSkill6Canvas(Clone)", 2167, 4667, false, true, true, "", false},
    {Kind::SampleSkill7, "SampleSkill7Canvas(Clone)", 2167, 4667, false, true, true, "", false},
};

// Joins the battle helpers with a parameter, so the same body runs once for each row of the table.
class EarlierMemberTest : public EarlierSkillTest, public ::testing::WithParamInterface<MemberCase> {};

TEST_P(EarlierMemberTest, RunsItsOwnOpeningAndEndingInGameTimeAndBuffsByRarity) {
    {
        const MemberCase& c = GetParam();
        Skills({{"Arg1", "SampleSkill7Canvas"}}, true);
        Chart(Notes({{"don", "500"}}));
        StartWith(c.kind);
        // Double speed tells the two clocks apart: an opening of 3200 ms in game time has to pass
        // in 1600 ms of real time.
        battle->SpeedChange();
        ASSERT_EQ(plat::Time::TimeScale(), 2.0f);
        auto skill = Skill();
        ASSERT_TRUE(skill);
        auto canvas = skill->go;
        auto cutin = skill->cutin;
        EXPECT_EQ(canvas->Name(), c.canvas);
        EXPECT_FALSE(Shown(canvas));
        EXPECT_FALSE(Shown(cutin));
        if (c.pointsMoved) {
            EXPECT_EQ(GameOf(1)->BeatPoint->LocalPosition(), (plat::Vector3{231.0f, -555.0f, 0.0f}));
            EXPECT_EQ(GameOf(1)->SpawnPoint->LocalPosition(), (plat::Vector3{-542.0f, -555.0f, 0.0f}));
        }

        // The log may already hold plays of this sound, so only the difference across the tap is
        // compared.
        const int se14 = Plays("SE_014");
        Fire();
        const int64_t game0 = plat::Time::GameMicros();
        const int64_t real0 = plat::Time::RealMicros();
        EXPECT_EQ(plat::Time::TimeScale(), 2.0f);
        EXPECT_FLOAT_EQ(units->SkillGuage->Value(), 60.0f);
        EXPECT_EQ(GameOf(1)->ComboText->GetText(), c.combo);
        // The tap sounds 14 itself; the member adds its own.
        EXPECT_EQ(Plays("SE_014") - se14, c.se14 ? 2 : 1);
        EXPECT_TRUE(Shown(cutin));
        // Stops 40 ms short of the cut-in's end, where it must still be visible.
        AdvanceGameMs(c.cutinMs - 40);
        EXPECT_TRUE(Shown(cutin));
        EXPECT_EQ(Shown(canvas), c.cutinMs == 2500);  // the zoom shows the canvas with the cut-in

        ASSERT_TRUE(RunUntil([&] { return skill->videoPlayer->IsPlaying(); }));
        const double gameMs = static_cast<double>(plat::Time::GameMicros() - game0) / 1000.0;
        const double realMs = static_cast<double>(plat::Time::RealMicros() - real0) / 1000.0;
        EXPECT_NEAR(gameMs, c.openingMs, 80.0);
        EXPECT_NEAR(realMs, c.openingMs / 2.0, 80.0);
        EXPECT_FALSE(Shown(cutin));
        EXPECT_TRUE(Shown(canvas));
        EXPECT_EQ(!Shown(units->battleUnitUI->GetGameObject()), c.panelsDown);
        // A kind that needs the mask must have one, while the others may go without it.
        ASSERT_TRUE(skill->skillAlphaMask || !c.mask);
        if (c.mask) {
            EXPECT_TRUE(skill->skillAlphaMask->Enabled());
        }
        EXPECT_FALSE(MusicPaused());
        const bool zoom = EarlierUnitSkill::Of(c.kind).opening == EarlierUnitSkill::Opening::Zoom;
        auto footer = plat::GameObject::Find("BattleFooterFrame")->GetTransform();
        auto figure = active->_ActiveUnitTransform;
        if (zoom) {
            EXPECT_NEAR(footer->LocalPosition().y, -340.0f, 0.01f);
            EXPECT_NEAR(canvas->GetTransform()->LocalPosition().y, -273.0f, 0.01f);
            EXPECT_NEAR(figure->LocalScale().y, 0.75f, 0.01f);
            EXPECT_NEAR(figure->LocalPosition().y, -0.25f, 0.01f);
            // The fake enemy side has no figure in the scene.
            EXPECT_TRUE(Log().Contains("The active enemy's figure is not in the scene"));
        }

        ASSERT_TRUE(RunUntil([&] { return GameOf(1)->isPlaying; }));
        // The note lies at 500 ms; a hit 10 ms early still counts and makes the combo 1.
        UntilNoteClock(490);
        Hit();
        ASSERT_EQ(GameOf(1)->ComboCount, 1);
        ASSERT_TRUE(RunUntil([&] { return Log().Contains("Video Finish"); }));
        EXPECT_EQ(battle->CurrentState(), BattleState::SkillActivation);
        // The buff is paid 0.4 + 0.5 = 0.9 s after the video ends. At 860 ms nothing may be held
        // yet, and at 940 ms it must be there.
        AdvanceGameMs(860);  // the effect line's 0.4 s and the closing's 0.5 s
        EXPECT_TRUE(Held().empty());
        AdvanceGameMs(80);
        EXPECT_FALSE(Held().empty());
        UntilUseEnds();
        // The footer and the figure have to be back in their resting places, for the kinds that
        // zoom and for those that move the note points.
        if (zoom || c.pointsMoved) {
            EXPECT_NEAR(footer->LocalPosition().y, -600.0f, 0.01f);
            EXPECT_NEAR(figure->LocalScale().y, 1.0f, 0.01f);
            EXPECT_NEAR(figure->LocalPosition().y, 0.5f, 0.01f);
        }
        // One note hit by a unit of rarity 3 gives 1 x 0.05. The other two units get nothing.
        EXPECT_EQ(Held(), (std::vector<std::string>{"u1 501=0.05"}));
        EXPECT_EQ(battle->CurrentState(), BattleState::Play);
        EXPECT_EQ(plat::Time::TimeScale(), 2.0f);
        EXPECT_TRUE(Shown(units->battleUnitUI->GetGameObject()));
        if (c.mask) {
            EXPECT_FALSE(skill->skillAlphaMask->Enabled());
        }
        // The used canvas is gone. A fresh one, still hidden, has to appear for the next use,
        // which the wait below checks.
        EXPECT_FALSE(canvas);
        EXPECT_FALSE(MusicPaused());
        ASSERT_TRUE(RunUntil([&] { return skill->go && !Shown(skill->go); }));
        for (const auto& line : Log().Lines(plat::log::Level::Error))
            EXPECT_EQ(line.find("skill"), std::string::npos) << line;
    }
}

struct Learned {
    int code, value1, value2;
};

// Names each run after its skill, so a failure shows the kind and not just an index.
INSTANTIATE_TEST_SUITE_P(EveryMember, EarlierMemberTest, ::testing::ValuesIn(kMembers),
                         [](const ::testing::TestParamInfo<MemberCase>& info) {
                             return std::string(EarlierUnitSkill::Of(info.param.kind).name);
                         });

// A buff is the rate of the target's rarity times the combo: two hits give a unit of rarity 7 a
// value of 0.14 and Lumo 0.12, while Brisk, without a rate, gets 0. With passive 222 a broken
// combo is cut to 0.8, so 0.05 becomes 0.04, and a full one adds the ability in value2. Passive
// 221 adds its bonus on a full combo and never weakens.
struct BuffCase {
    const char* name;
    int target;
    std::vector<Learned> passives;
    int hits;  // of the chart's two notes
    std::vector<std::string> held;
};

// Skill row rates: R 0.05, SR 0.06, SSR 0.07; units of rarity 3, 5, 7; Lumo 5, Brisk 4 (no rate).
const BuffCase kBuffs[] = {
    {"every living unit by its own rarity", 3, {}, 2, {"u1 501=0.1", "u3 501=0.14"}},
    {"every monster, fallen too, by its row", 13, {}, 2, {"Lumo 501=0.12", "Brisk 501=0"}},
    {"the active monster", 11, {}, 1, {"Lumo 501=0.06"}},
    {"no target but the bonus", 7, {{221, 0, 502}}, 2, {"u1 502=0"}},
    {"222 short of a full combo weakens", 1, {{222, 0, 502}}, 1, {"u1 501=0.04"}},
    {"222 on a full combo adds its bonus", 1, {{222, 0, 502}}, 2, {"u1 502=0", "u1 501=0.1"}},
    {"221 wins over 222", 1, {{221, 0, 502}, {222, 0, 503}}, 1, {"u1 501=0.05"}},
};

TEST_F(EarlierSkillTest, TheBuffScalesEachTargetByItsOwnRarityAndTheFullComboRule) {
    for (const auto& c : kBuffs) {
        SCOPED_TRACE(c.name);
        // The fixture is already set up when the body starts, so each case, the first included,
        // begins by taking it down.
        TearDown();
        SetUp();
        Skills({{"Target", c.target}});
        Chart(Notes({{"don", "500"}, {"don", "1000"}}));
        std::vector<Passive> learned;
        for (const auto& p : c.passives) learned.push_back({p.code, p.value1, p.value2});
        Learn(learned);
        StartWith(Kind::SampleSkill5);
        // One fallen fighter on each side shows the difference: slot 2 is left out of the buff,
        // while the second monster still receives its own.
        Slot(2)->IsDead = true;
        trainers->Trainer(1)->IsDead = true;
        Fire();
        ASSERT_TRUE(RunUntil([&] { return GameOf(1)->isPlaying; }));
        for (int hit = 0; hit < c.hits; ++hit) {
            // Gives 490 and 990 ms, each 10 ms ahead of its note.
            UntilNoteClock(490.0f + 500.0f * static_cast<float>(hit));
            Hit();
        }
        UntilUseEnds();
        EXPECT_EQ(Held(), c.held);
    }
}

// A tap and a hold make a whole combo of 3 (the hold released on time counts 2) against the chart's 2 notes.
TEST_F(EarlierSkillTest, AFullComboCountsTwoForAHoldInTheEarlierSkillsToo) {
    struct Case {
        const char* name;
        bool tap;
        std::vector<std::string> held;
    };
    // The tap counts 1 and the hold 2. Together that is 3 of 3, so the buff is 3 x 0.05 = 0.15
    // plus the bonus. The hold alone is 2 of 3, and 0.10 cut to 0.8 gives 0.08, although the count
    // of 2 equals the number of notes in the chart.
    const Case cases[] = {
        {"tap and hold: a full combo", true, {"u1 502=0", "u1 501=0.15"}},
        {"the hold alone: 2 of 3, weakened", false, {"u1 501=0.08"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Skills({{"Target", 1}});
        Chart(Notes({{"don", "500"}, {"longS", "1000"}, {"longF", "1500"}}));
        Learn({{222, 0, 502}});
        StartWith(Kind::SampleSkill5);
        Fire();
        ASSERT_TRUE(RunUntil([&] { return GameOf(1)->isPlaying; }));
        if (c.tap) {
            UntilNoteClock(500.0f);
            Hit();
        }
        UntilNoteClock(1000.0f);
        // The hold is pressed on its start at 1000 ms and kept down until its end at 1500 ms. The
        // release is what completes it.
        PointerDown(GameOf(1)->Beats);
        UntilNoteClock(1500.0f);
        PointerUp(GameOf(1)->Beats);
        UntilUseEnds();
        EXPECT_EQ(Held(), c.held);
    }
}

TEST_F(EarlierSkillTest, APickedTargetPaysNothingBeforeTheChoiceAndPlayCompletesOnceTheVideoStarts) {
    Skills({{"Target", 2}});
    Chart(Notes({{"don", "500"}}));
    StartWith(Kind::KelvoSkill1);
    // Play is called directly here, so the flag that marks a use in progress has to be set by
    // hand.
    Slot(1)->IsSkillActive = true;
    auto play = Skill()->Play();
    // Long enough for a cut-in to have been shown, yet nothing moves on: the skill waits for the
    // choice without paying from the gauge.
    AdvanceGameMs(3000);
    EXPECT_TRUE(units->IsUnitSkillSelect);
    EXPECT_FLOAT_EQ(units->SkillGuage->Value(), 0.0f);
    EXPECT_FALSE(Shown(Skill()->cutin));
    // The target goes in before the flag is cleared, because clearing it is what ends the wait.
    units->UnitSkillSelectTargets.push_back(Slot(3));
    units->IsUnitSkillSelect = false;
    ASSERT_TRUE(RunUntil([&] { return play.IsCompleted(); }));
    EXPECT_FALSE(Log().Contains("Video Finish"));
    ASSERT_TRUE(RunUntil([&] { return Skill()->videoPlayer->IsPlaying(); }));
    EXPECT_EQ(battle->CurrentState(), BattleState::SkillActivation);
    UntilUseEnds();
    // No note was hit, so the chosen unit still receives the buff, with a value of 0.
    EXPECT_EQ(Held(), (std::vector<std::string>{"u3 501=0"}));
}

TEST_F(EarlierSkillTest, AFailureInPlayOrTheEndingIsLoggedAndTheUseStillGivesTheBattleBack) {
    struct Case {
        const char* name;
        bool brokenEffect;
        bool stuckVideo;
        const char* line;
    };
    // The first case breaks inside the play, the second in the ending. They are logged with
    // different lines, but the same state must be restored after both.
    for (const Case& c : {Case{"the effect cannot be made", true, false, "The skill SampleSkill6 of unit 101 failed"},
                          Case{"the video never starts", false, true, "The ending of skill SampleSkill6"}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StartWith(Kind::SampleSkill6);
        // Replaces the effect's template after the battle is up, so the failure happens during the
        // use and not while the skill is prepared.
        if (c.brokenEffect)
            Content().RegisterTemplate(
                {UnitSkill_1::kDropItem, [](plat::Ref<plat::GameObject>) { throw std::runtime_error("broken"); }});
        if (c.stuckVideo) plat::VideoFaults::Inject("SampleSkill6Canvas", plat::VideoFault::NeverPlays);
        auto canvas = Skill()->go;
        Fire();
        UntilUseEnds();
        EXPECT_TRUE(Log().Contains(c.line)) << ::testing::PrintToString(Log().Lines(plat::log::Level::Error));
        EXPECT_EQ(battle->CurrentState(), BattleState::Play);
        EXPECT_TRUE(Shown(units->battleUnitUI->GetGameObject()));
        EXPECT_FALSE(Skill()->skillAlphaMask->Enabled());
        // Even a failed use destroys its canvas, lets the monster move again and prepares the next
        // canvas.
        EXPECT_FALSE(canvas);
        EXPECT_FALSE(lumo->isFrozen);
        ASSERT_TRUE(RunUntil([&] { return Skill()->go && !Shown(Skill()->go); }));
    }
}

TEST_F(EarlierSkillTest, ACanvasThatCannotBeLoadedLeavesTheSkillUnfireable) {
    Skills({{"Arg1", "NoSuchCanvas"}});
    Rand().PushInt(0);
    LoadBattle();
    EarlierUnitSkill::InstallMaker(Kind::SampleSkill7);
    PassiveManager::Instance()->Init();
    Await(battle->Initialize());
    EXPECT_TRUE(Log().Contains("No resource TempSkill/NoSuchCanvas"));
    // Set by hand to imitate a use that has begun. Dropping the use has to clear it again, or the
    // unit would stay marked as busy.
    Slot(1)->IsSkillActive = true;
    Await(Skill()->Play());
    EXPECT_TRUE(Log().Contains("is not prepared; the use is dropped"));
    EXPECT_NE(battle->CurrentState(), BattleState::SkillActivation);
    EXPECT_FALSE(Slot(1)->IsSkillActive);
}

TEST_F(EarlierSkillTest, AUseCutShortGivesTheBattleBackAndLeavesTheNextUseAlone) {
    StartWith(Kind::SampleSkill5);
    auto canvas = Skill()->go;
    Fire();
    // Lies between the end of the cut-in at 2167 ms and the start of the video at 4667 ms, so the
    // use is cut in the middle of its opening.
    AdvanceGameMs(3000);  // the panels are down, the canvas up
    ASSERT_FALSE(Shown(units->battleUnitUI->GetGameObject()));
    Skill()->DeadFinish();
    EXPECT_FALSE(canvas);
    EXPECT_FALSE(Slot(1)->IsSkillActive);
    ASSERT_TRUE(RunUntil([&] { return Skill()->go && battle->CurrentState() == BattleState::Play; }));
    auto next = Skill()->go;
    // By now the opening that was cut would have finished. The canvas prepared for the next use
    // must be the same one and still hidden, which shows that the old use no longer acts on it.
    AdvanceGameMs(6000);
    EXPECT_TRUE(Log().Contains("The skill SampleSkill5 of unit 101 was cut short"));
    EXPECT_TRUE(Shown(units->battleUnitUI->GetGameObject()));
    EXPECT_FALSE(lumo->isFrozen);
    EXPECT_EQ(Skill()->go, next);
    EXPECT_FALSE(Shown(next));
    // A use that is cut short pays no buff.
    EXPECT_TRUE(Held().empty());
}

}  // namespace
