/*
 * Plays a trainer team through the fixture's real managers and checks what the player would see:
 * HP, panel texts, icon marks, battle log, sounds and battle state. Random outcomes are scripted
 * by pushing values to Rand() before the call that takes them. Hits are often started with Forget
 * and their HP read at once, because Damage applies the loss before its first wait; knock-outs,
 * marks and switches follow as game time advances. Switches run in the Play state, so tests that
 * need them change the state first. The last two tests take away the ball or make loads fail and
 * expect the battle to go on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/AbilityCategory.h"
#include "battle/DamageCalc.h"
#include "battle/enemy/TrainerParameter.h"
#include "data/master/ClientAbilityData.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Content.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLog.h"
#include "tests/battle/enemy/TrainerTeamFixture.h"
#include "tests/support/TestLog.h"

namespace {

// Gives an empty name for a missing image or one without a sprite, so checks can compare names
// without testing for null.
std::string SpriteOf(const plat::Ref<plat::Image>& image) {
    return image && image->GetSprite() ? image->GetSprite()->Name() : "";
}

class TrainerTeam : public TrainerTeamFixture {};

TEST_F(TrainerTeam, BuildsAsManyMonstersAsTheStageSaysInNumberOrderWhateverLoadEndsFirst) {
    auto& content = plat::assets::Content::Instance();
    // The first monster's figure loads longest, so the loads end in reverse.
    content.SetLatency("Enemy_3001_T", 30);
    content.SetLatency("Enemy_3002_T", 15);
    struct Case {
        int stage;
        size_t monsters;
    };
    const plat::Vector3 stands[] = {{-1.8f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {2.8f, 0.5f, 0.0f}};
    for (const Case& c : {Case{31, 1}, Case{32, 2}, Case{30, 3}, Case{33, 3}, Case{37, 3}}) {
        const std::string what = "stage " + std::to_string(c.stage);
        // Initialize is called again on the same manager for each stage, so the previous monsters
        // are destroyed first; the size check below shows that the list holds just the new ones.
        for (const auto& old : team->Trainers) plat::Destroy(old->GetGameObject());
        // The sortie lists three enemies in each case, so a smaller team can come from the stage
        // alone.
        Sortie(c.stage, {3001, 3002, 3003});
        // The draw picks the last monster to fight first.
        Rand().PushInt(static_cast<int>(c.monsters) - 1);
        Await(team->Initialize());
        ASSERT_EQ(team->Trainers.size(), c.monsters) << what;
        for (size_t i = 0; i < c.monsters; ++i) {
            EXPECT_EQ(Monster(static_cast<int>(i) + 1)->TrainerData->EnemyID, 3001 + static_cast<int>(i)) << what;
            const auto at = Monster(static_cast<int>(i) + 1)->_ActiveTrainerTransform->Position();
            EXPECT_FLOAT_EQ(at.x, stands[i].x) << what;
            EXPECT_FLOAT_EQ(at.y, stands[i].y) << what;
        }
        EXPECT_EQ(team->ActiveTrainer, team->Trainers.back()) << what;
        EXPECT_EQ(team->battleTrainerUI.NameText->GetText(), team->ActiveTrainer->TrainerData->Name) << what;
    }
}

// Stage 33 wants three monsters. A sortie of two or none has to fault the task, log both numbers
// and leave no half-built team behind.
TEST_F(TrainerTeam, ASortieShorterThanTheTeamFailsNamingBothNumbers) {
    for (size_t enemies : {2u, 0u}) {
        plat::testing::TestLog log;
        // A braced list cannot be an operand of ?:, hence the two calls.
        if (enemies == 2)
            Sortie(33, {3001, 3002});
        else
            Sortie(33, {});
        auto init = team->Initialize();
        RunUntil([&] { return init.IsCompleted(); });
        EXPECT_TRUE(init.IsFaulted());
        EXPECT_TRUE(
            log.Contains("The sortie holds " + std::to_string(enemies) + " enemies for a trainer team of 3 monsters"));
        EXPECT_TRUE(team->Trainers.empty());
    }
}

// Two hits land in the same frame on a monster with 1 HP. The first knocks it out, and the second
// must not start another check, which would show as an enemy count of 1 instead of 2, or as a
// sound played twice.
TEST_F(TrainerTeam, AKnockOutWithTwoHitsInFlightRunsOneCheckAndBringsInTheNextByNumber) {
    Team(1);
    battle->StateChange(BattleState::Play);
    auto lumo = Monster(1);
    lumo->Hp = 1;
    // The fixture's unit has no figure; it needs an animator here because the freeze is read from
    // its speed.
    unit->UnitAnim = plat::GameObject::Create("UnitFigure")->AddComponent<plat::Animator>();
    plat::AudioLog::Clear();
    auto first = lumo->Damage();
    auto second = lumo->Damage();
    Frame();
    EXPECT_EQ(team->battleTrainerUI.CurrentHPText->GetText(), "0");
    EXPECT_EQ(battle->CurrentState(), BattleState::TrainerDead);
    EXPECT_FLOAT_EQ(unit->UnitAnim->Speed(), 0.0f) << "the unit is frozen";
    EXPECT_TRUE(lumo->IsDead);
    EXPECT_EQ(battle->CurrentEnemyCount.Value(), 2) << "one fall for one monster";
    EXPECT_TRUE(lumo->TrainerAnim->IsPlaying("Dead2"));
    EXPECT_EQ(Plays("SE_010"), 1);
    EXPECT_EQ(Plays("VoDead"), 1);
    // The mark must not come with the hit: at 850 ms the icon does not show it yet.
    AdvanceGameMs(850);
    EXPECT_NE(SpriteOf(lumo->DeadIconImage), "Battle_EHensei_Dead");
    // Cedar's element beats the unit's, Brisk's does not: the list order decides.
    ASSERT_TRUE(RunUntil([&] { return team->ActiveTrainer == Monster(2); }, 2000));
    EXPECT_EQ(SpriteOf(lumo->DeadIconImage), "Battle_EHensei_Dead");
    EXPECT_TRUE(lumo->DeadIconImage->Enabled()) << "the knocked-out mark stays";
    EXPECT_TRUE(first.IsCompleted() && second.IsCompleted());
    EXPECT_EQ(battle->CurrentEnemyCount.Value(), 2);
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
}

TEST_F(TrainerTeam, TheLastKnockOutClearsTheStageATenthOfASecondAfterTheMark) {
    // One enemy in the sortie makes the count start at 1, so a single knock-out brings it to 0.
    Sortie(31, {3001});
    Rand().PushInt(0);
    Await(team->Initialize());
    battle->StateChange(BattleState::Play);
    Active()->Hp = 1;
    // Awaiting the hit would run past the moments to be checked, so it is left to run while the
    // clock is stepped.
    Active()->Damage().Forget();
    // The two steps enclose the change: still TrainerDead 950 ms after the hit, StageClear at 1050
    // ms.
    AdvanceGameMs(950);
    EXPECT_EQ(battle->CurrentState(), BattleState::TrainerDead);
    AdvanceGameMs(100);
    EXPECT_EQ(battle->CurrentState(), BattleState::StageClear);
    EXPECT_EQ(battle->CurrentEnemyCount.Value(), 0);
}

// One hit with its matchup, buffs and scripted draws, and what it should deal and show. The
// outcome is given as a function of the base damage, so the rounding steps are tested without
// fixing the base itself.
struct HitCase {
    const char* what;
    int active;  // 1 Lumo (the unit wins), 2 Brisk (it loses), 3 Cedar (same element)
    std::vector<std::pair<int, std::pair<float, float>>> buffs;  // category, value, Arg1
    // One draw for each buff of category 20, then one more, which is 1.0 in all the cases. A draw
    // of 0.5 against Arg1 1.0 fires, 0.6 against 0.5 misses.
    std::vector<float> draws;
    int (*expected)(int base);
    plat::Color colour;
    float size;  // 0: not checked
    // How many times the hit loads the effect asset; two bonuses firing together still load it
    // once.
    int attributeEffects;
};

TEST_F(TrainerTeam, AHitIsScaledAndColouredByTheMatchupAndTheUnitsBuffs) {
    Team(1);
    // The percentages multiply. Cuts of 80 and 50 leave 0.8 x 0.5 = 0.4, so a base of 100 lands as
    // 40. Bonuses of 10 and 20 percent are applied one by one with a truncation after each: a base
    // of 19 goes to 20.9, cut to 20, then to 24, where a single factor of 1.32 would give 25.
    const HitCase cases[] = {
        {"a losing matchup with two cuts",
         2,
         {{21, {80.0f, 0.0f}}, {21, {50.0f, 0.0f}}},
         {1.0f},
         [](int d) { return static_cast<int>(0.4f * static_cast<float>(d)); },
         plat::Color::Red(),
         7.0f,
         0},
        {"a winning matchup whose two chances both fire",
         1,
         {{20, {10.0f, 1.0f}}, {20, {20.0f, 1.0f}}},
         {0.5f, 0.5f, 1.0f},
         [](int d) { return static_cast<int>(1.2f * static_cast<float>(static_cast<int>(1.1f * d))); },
         {1.0f, 0.92f, 0.016f, 1.0f},
         10.0f,
         1},
        {"a winning matchup with a lasting bonus",
         1,
         {{22, {50.0f, 0.0f}}},
         {1.0f},
         [](int d) { return static_cast<int>(1.5f * static_cast<float>(d)); },
         {1.0f, 0.92f, 0.016f, 1.0f},
         10.0f,
         0},
        {"a winning matchup whose chance misses",
         1,
         {{20, {10.0f, 0.5f}}},
         {0.6f, 1.0f},
         [](int d) { return d; },
         {1.0f, 0.92f, 0.016f, 1.0f},
         10.0f,
         0},
        {"the same element", 3, {}, {1.0f}, [](int d) { return d; }, {0.0f, 1.0f, 1.0f, 1.0f}, 0.0f, 0},
    };
    auto& content = plat::assets::Content::Instance();
    for (const HitCase& c : cases) {
        auto monster = Monster(c.active);
        team->ActiveTrainer = monster;
        unit->Buffs.Clear();
        // Measured with no buffs on the unit and before any draw is scripted, so it is the plain
        // damage and uses up none of the values meant for the hit.
        const int base = DamageCalc::Unit2Trainer();
        for (const auto& [category, value] : c.buffs) {
            auto buff = std::make_shared<BuffData>();
            buff->Category = category;
            buff->Value = value.first;
            buff->Arg1 = value.second;
            buff->KeepType = BuffData::kKeepPermanent;
            unit->Buffs.Add(buff);
        }
        for (float r : c.draws) Rand().PushFloat(r);
        // 10000 HP keeps the hit from knocking the monster out, which would start the switch to
        // the next one.
        monster->Hp = monster->HpMax = 10000;
        const int effectsBefore = content.LoadCount("UnitSkill_Enemy_AttributeAttack");
        monster->Damage().Forget();
        const int expected = c.expected(base);
        EXPECT_EQ(monster->Hp, 10000 - expected) << c.what << " (base " << base << ")";
        const auto shown = Numbers();
        bool found = false;
        for (const auto& n : shown) {
            // Where the size is 0 it is cut off at the last space and the rest compared as a
            // prefix; rfind with position 0 can match at the start only.
            const std::string want = Number(std::to_string(expected), c.colour, c.size);
            found = found || (c.size > 0.0f ? n == want : n.rfind(want.substr(0, want.rfind(' ')), 0) == 0);
        }
        EXPECT_TRUE(found) << c.what;
        Frame(2);
        EXPECT_EQ(content.LoadCount("UnitSkill_Enemy_AttributeAttack") - effectsBefore, c.attributeEffects) << c.what;
        EXPECT_EQ(Rand().Pending(), 0u) << c.what << ": every scripted draw taken";
        AdvanceGameMs(1100);
        EXPECT_TRUE(Numbers().empty()) << c.what << ": the number went back to its pool";
    }
}

TEST_F(TrainerTeam, AHitPoisonsAndStealsLifeOnTheDraws) {
    // The poison ability's Arg1 of 900 points to this row, whose buff the monster receives.
    LoadRows<ClientAbilityData>({{{"AbilityID", 900},
                                  {"Category", 1004},
                                  {"KeepType", 1},
                                  {"KeepValue", 10},
                                  {"Value", 10.0},
                                  {"Icon", "Buff_Poison"}}});
    Team(1);
    ClientAbilityData::Data poison;
    poison.Category = 26;
    poison.Value = 50.0f;
    poison.Arg1 = 900;
    poison.ActivateType = 1;
    ClientAbilityData::Data steal;
    steal.Category = 25;
    steal.Value = 40.0f;
    steal.ActivateType = 1;
    unit->Abilities = {poison, steal};
    unit->Hp = 500;
    auto lumo = Active();
    lumo->Hp = lumo->HpMax = 10000;
    struct Case {
        float poisonDraw, stealDraw;
        bool poisoned, healed;
    };
    // A draw fires when it is at most the ability's value in hundredths: 0.51 misses 50 and 0.5
    // meets it, 0.41 misses 40 and 0.4 meets it. The missing pair comes first, so that the buff
    // count is still 0 there.
    for (const Case& c : {Case{0.51f, 0.41f, false, false}, Case{0.5f, 0.4f, true, true}}) {
        Rand().PushFloat(c.poisonDraw).PushFloat(c.stealDraw);
        const int hpBefore = lumo->Hp;
        const int unitBefore = unit->Hp;
        lumo->Damage().Forget();
        const int dealt = hpBefore - lumo->Hp;
        EXPECT_EQ(lumo->Buffs.Count(), c.poisoned ? 1 : 0) << c.poisonDraw;
        // Healing is 5 percent of the damage dealt, cut to a whole number: 90 dealt would give 4.
        EXPECT_EQ(unit->Hp - unitBefore, c.healed ? dealt * 5 / 100 : 0) << c.stealDraw;
    }
}

// Damage with an amount takes that amount off without a knock-out check, while Damage() computes
// the hit and runs the check.
TEST_F(TrainerTeam, FixedDamageNeverKnocksOutAndOnTheBenchShowsOnTheIcon) {
    Team(1);
    battle->StateChange(BattleState::Play);
    auto lumo = Monster(1);
    auto brisk = Monster(2);
    const std::string panelHp = team->battleTrainerUI.CurrentHPText->GetText();
    // Brisk waits on the bench: 100 - 30 leaves 70, shown on its own icon, and the floating number
    // is a child of its own transform.
    Await(brisk->Damage(30));
    EXPECT_EQ(brisk->Hp, 70);
    EXPECT_EQ(brisk->CurrentHPText->GetText(), "70");
    EXPECT_EQ(team->battleTrainerUI.CurrentHPText->GetText(), panelHp) << "the panel shows the active monster";
    bool onIcon = false;
    for (const auto& text : plat::FindObjectsOfType<plat::TextMesh>())
        onIcon = onIcon || (text->GetText() == "30" && text->GetTransform()->Parent() == brisk->GetTransform());
    EXPECT_TRUE(onIcon);

    Await(lumo->Damage(500));
    EXPECT_EQ(lumo->Hp, 0);
    EXPECT_EQ(team->battleTrainerUI.CurrentHPText->GetText(), "0");
    AdvanceGameMs(200);
    EXPECT_FALSE(lumo->IsDead) << "fixed damage runs no knock-out check";
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
    // At 0 HP the monster can still be hit, and this call marks it dead before any frame runs.
    lumo->Damage().Forget();
    EXPECT_TRUE(lumo->IsDead) << "the next normal hit does";
}

TEST_F(TrainerTeam, HealingStopsAtTheMaximumButShowsWhatWasAsked) {
    Team(1);
    auto lumo = Active();
    lumo->Hp = 90;
    lumo->Recover(25);
    // 90 + 25 would be 115; the HP stops at 100 while the floating number says 25.
    EXPECT_EQ(lumo->Hp, 100);
    EXPECT_EQ(team->battleTrainerUI.CurrentHPText->GetText(), "100");
    bool shown = false;
    for (const auto& text : plat::FindObjectsOfType<plat::TextMesh>()) shown = shown || text->GetText() == "25";
    EXPECT_TRUE(shown);
}

// IsChangeWait blocks the queue entry but not the sounds, so a locked request is still heard. A
// knocked-out monster gives neither.
TEST_F(TrainerTeam, ASwitchRequestQueuesOnceWhileUnlockedAndNothingOnceKnockedOut) {
    Team(1);
    auto brisk = Monster(2);
    struct Case {
        const char* what;
        bool locked, dead;
        size_t queued;
        int sounds;
    };
    for (const Case& c : {Case{"unlocked", false, false, 1, 1}, Case{"locked", true, false, 0, 1},
                          Case{"knocked out", false, true, 0, 0}}) {
        battle->actionQueue.clear();
        brisk->IsChangeWait = c.locked;
        brisk->IsDead = c.dead;
        plat::AudioLog::Clear();
        brisk->Change();
        EXPECT_EQ(battle->actionQueue.size(), c.queued) << c.what;
        Frame();
        EXPECT_EQ(Plays("SE_008"), c.sounds) << c.what;
        EXPECT_EQ(Plays("VoAppear"), c.sounds) << c.what;
    }
}

TEST_F(TrainerTeam, SwitchesRunInTurnAndAreDroppedOutsidePlay) {
    Team(1);
    battle->StateChange(BattleState::SkillActivation);
    Await(team->ActiveChange(Monster(2)));
    EXPECT_EQ(Active(), Monster(1)) << "dropped during a skill";
    battle->StateChange(BattleState::Play);
    Await(team->ActiveChange(Monster(1)));
    EXPECT_EQ(battle->CurrentState(), BattleState::Play) << "the active monster is not switched in again";

    // Marks left over from a planned switch; the switches below must clear them, as checked at the
    // end for Brisk and the switch AI.
    switchAI->IsAction = true;
    Monster(1)->IsChangeReserve = true;
    Monster(2)->IsChangeReserve = true;
    Monster(2)->time = 1.5f;
    plat::AudioLog::Clear();
    battle->Enqueue(Monster(2), ActionState::Change);
    battle->Enqueue(Monster(3), ActionState::Change);
    ASSERT_TRUE(RunUntil([&] { return Active() == Monster(3) && battle->CurrentState() == BattleState::Play; }));
    const std::string log = BattleLog();
    const auto at = [&](const std::string& line) { return log.find(line); };
    ASSERT_NE(at("戻れ！ Brisk！"), std::string::npos) << log;
    // The log must read Lumo back, Brisk in, Brisk back, Cedar in. Two switches running at once
    // would mix these pairs.
    EXPECT_LT(at("戻れ！ Lumo！"), at("いけっ！ Brisk！"));
    EXPECT_LT(at("いけっ！ Brisk！"), at("戻れ！ Brisk！"));
    EXPECT_LT(at("戻れ！ Brisk！"), at("いけっ！ Cedar！"));
    auto cedar = Monster(3);
    // The fighter's icon carries the select mark, in the same image that shows the knocked-out
    // mark after a fall, and the monster that left loses it.
    EXPECT_EQ(SpriteOf(cedar->DeadIconImage), "Battle_EHensei_Select");
    EXPECT_TRUE(cedar->DeadIconImage->Enabled());
    EXPECT_FALSE(Monster(2)->DeadIconImage->Enabled());
    EXPECT_TRUE(cedar->IsChangeFirst);
    EXPECT_FLOAT_EQ(cedar->time, 0.0f);
    EXPECT_TRUE(cedar->IsBarrier.Value());
    EXPECT_TRUE(Monster(2)->isFirst);
    EXPECT_FALSE(Monster(2)->IsChangeReserve);
    EXPECT_FALSE(switchAI->IsAction);
    EXPECT_EQ(team->battleTrainerUI.NameText->GetText(), "Cedar");
    EXPECT_EQ(Plays("SE_008"), 2);
    EXPECT_FALSE(plat::assets::Content::Instance().IsLoaded("CharacterChange")) << "the switch effect is released";
}

TEST_F(TrainerTeam, BuffSlotsShowSecondsOrForeverAndRepackWithoutShowingABuffTwice) {
    plat::assets::Content::Instance().AddAtlasSprites("BuffIconAtlas", {"Buff_A", "Buff_B", "Buff_C", "Buff_D"});
    LoadRows<ClientAbilityData>({{{"AbilityID", 1}, {"Icon", "Buff_A"}},
                                 {{"AbilityID", 2}, {"Icon", "Buff_B"}},
                                 {{"AbilityID", 3}, {"Icon", "Buff_C"}},
                                 {{"AbilityID", 4}, {"Icon", "Buff_D"}},
                                 {{"AbilityID", 5}, {"Icon", "Buff_D"}}});
    Team(1);
    auto lumo = Active();
    // Adds one buff and lets three frames pass so that the slots and names are up to date before
    // the next check.
    const auto add = [&](int id, int category, float value, int keep, float time) {
        auto buff = std::make_shared<BuffData>();
        buff->AbilityID = id;
        buff->Category = category;
        buff->Value = value;
        buff->KeepType = keep;
        buff->Time = time;
        lumo->Buffs.Add(buff);
        Frame(3);
        return buff;
    };
    // A slot in use reads as its text and sprite, for example "30 Buff_A"; an unused one as
    // "free".
    const auto slotText = [&](int i) {
        const auto& slot = lumo->BuffIcons[static_cast<size_t>(i)];
        return slot->IsRunning ? slot->Text->GetText() + " " + SpriteOf(slot->Icon) : std::string("free");
    };
    auto& ui = team->battleTrainerUI;
    // Keep type 2 takes no slot. Type 1 shows its seconds and type 3 lasts, shown as ∞.
    add(9, 1, 5.0f, 2, 0.0f);
    EXPECT_EQ(slotText(0), "free") << "no slot for another keep type";
    lumo->Buffs.Clear();
    auto first = add(1, 1, 20.0f, 1, 30.0f);
    add(2, 1003, 15.0f, 1, 12.5f);
    add(3, 13, 12.5f, 3, 0.0f);
    EXPECT_EQ(slotText(0), "30 Buff_A");
    EXPECT_EQ(slotText(1), "12.5 Buff_B");
    EXPECT_EQ(slotText(2), "∞ Buff_C");
    EXPECT_EQ(ui.BuffName1->GetText(), "攻撃力 : 20% UP");
    EXPECT_EQ(ui.BuffName2->GetText(), "命中率15% Down");
    EXPECT_EQ(ui.BuffName3->GetText(), "攻撃速度 : 12.5% UP");
    add(4, 1001, 10.0f, 1, 5.0f);
    EXPECT_EQ(slotText(2), "∞ Buff_C") << "a fourth buff gets no slot";
    EXPECT_EQ(ui.BuffName3->GetText(), "攻撃速度 : 12.5% UP") << "nor a name";

    // Buff_B moves from slot 1 to 0 and Buff_C from 2 to 1. The moved slot shows whole seconds, 12
    // for 12.5, where the newly filled one showed 12.5.
    lumo->Buffs.Remove(first);
    Frame(3);
    EXPECT_EQ(slotText(0), "12 Buff_B");
    EXPECT_EQ(slotText(1), "∞ Buff_C") << "a permanent buff keeps its look: time 0 is no buff about to end";
    EXPECT_EQ(slotText(2), "free") << "the slot after the re-packed ones is freed";
    EXPECT_EQ(ui.BuffName1->GetText(), "攻撃力 : 20% UP") << "a removal leaves the names";

    // A waiting monster's buff names nothing on the panel.
    auto brisk = Monster(2);
    auto buff = std::make_shared<BuffData>();
    buff->AbilityID = 5;
    buff->Category = 1007;
    buff->Value = 5.0f;
    buff->KeepType = 3;
    brisk->Buffs.Add(buff);
    Frame(3);
    EXPECT_TRUE(brisk->BuffIcons[0]->IsRunning);
    EXPECT_EQ(ui.BuffName1->GetText(), "攻撃力 : 20% UP");
}

// A skill's buff on a monster: 0.05 x 9 is 0.45000002 and 0.03 x 5 is 0.14999999 in single precision, and
// 15 s after five ticks is 14.4999981; the general format's seven digits show 0.45, 0.15 and 14.5.
TEST_F(TrainerTeam, AMonstersBuffShowsItsValueAndTimeInTheGeneralFormat) {
    plat::assets::Content::Instance().AddAtlasSprites("BuffIconAtlas", {"Buff_A", "Buff_B"});
    LoadRows<ClientAbilityData>({{{"AbilityID", 1}, {"Icon", "Buff_A"}}, {{"AbilityID", 2}, {"Icon", "Buff_B"}}});
    Team(1);
    auto lumo = Active();
    float time = 15.0f;
    // Subtracted in five steps because 15 - 0.5 in one step is exactly 14.5 and would hide the
    // rounding error.
    for (int i = 0; i < 5; ++i) time -= 0.1f;
    const struct {
        int id, category;
        float value, time;
    } buffs[] = {{1, 1, 0.05f * 9.0f, time}, {2, 1001, 0.03f * 5.0f, 12.5f}};
    for (const auto& b : buffs) {
        auto buff = std::make_shared<BuffData>();
        buff->AbilityID = b.id;
        buff->Category = b.category;
        buff->Value = b.value;
        buff->KeepType = 1;
        buff->Time = b.time;
        lumo->Buffs.Add(buff);
        Frame(3);
    }
    EXPECT_EQ(lumo->BuffIcons[0]->Text->GetText(), "14.5");
    EXPECT_EQ(lumo->BuffIcons[1]->Text->GetText(), "12.5");
    EXPECT_EQ(team->battleTrainerUI.BuffName1->GetText(), "攻撃力 : 0.45% UP");
    EXPECT_EQ(team->battleTrainerUI.BuffName2->GetText(), "攻撃力 : 0.15% Down");
}

// Needs no battle, since the label comes from the buff's category and value alone. The texts are
// compared exactly, with their differences in spacing and in UP against Up. Categories 1004 and 29
// have no label and give an empty text.
TEST(EnemyBuffNames, EachCategoryHasItsLabel) {
    struct Case {
        int category;
        float value;
        const char* label;
    };
    for (const Case& c : {Case{1, 20.0f, "攻撃力 : 20% UP"}, Case{11, 12.5f, "ダメージカット : 12.5% UP"},
                          Case{12, 30.0f, "ダメージカット : 30% UP"}, Case{13, 15.0f, "攻撃速度 : 15% UP"},
                          Case{19, 10.0f, "勝利ダメージ : 10% Up"}, Case{1001, 20.0f, "攻撃力 : 20% Down"},
                          Case{1003, 15.0f, "命中率15% Down"}, Case{1006, 5.0f, "ストレス5%"},
                          Case{1007, 25.0f, "被ダメージ : 25% Up"}, Case{1004, 10.0f, ""}, Case{29, 10.0f, ""}}) {
        BuffData buff;
        buff.Category = c.category;
        buff.Value = c.value;
        EXPECT_EQ(TrainerController::BuffCategoryName(buff), c.label) << c.category;
    }
}

TEST_F(TrainerTeam, ALevelTwoMonsterGrowsInSinglePrecision) {
    // Growth 0.05 a level on base 100: 1.05 is 1.0499999 in single precision, so floor(1.05 x 100) is 104.
    auto lumo = Monster(3001, "Lumo", 2);
    lumo["Level"] = 2;
    LoadRows<ClientEnemyData>({lumo, Monster(3002, "Brisk", 3), Monster(3003, "Cedar", 1)});
    // Attack is 100 here instead of the fixture's 50, because 50 x 1.05 comes to 52 after the cut
    // in either precision and would prove nothing.
    LoadRows<ClientEnemyBaseStatusData>({{{"EnemyBaseStatusID", 1}, {"Attack", 100}, {"Speed", 3.0}, {"Hp", 100}}});
    LoadRows<ClientEnemyLevelStatusData>({{{"EnemyLevelStatusID", 1}, {"AttackRate", 0.05}, {"HpRate", 0.05}}});
    // Built after the tables are replaced, since the monsters take their values from the rows at
    // set-up.
    Team(1);
    auto& ui = team->battleTrainerUI;
    EXPECT_EQ(ui.LevelText->GetText(), "2");
    EXPECT_EQ(ui.CurrentHPText->GetText(), "104");
    EXPECT_EQ(ui.MaxHPText->GetText(), "104");
    EXPECT_EQ(Monster(1)->Attack, 104);
}

TEST_F(TrainerTeam, ThePanelShowsTheMonsterAndAddsAClashWaveEachTime) {
    Team(1);
    auto& ui = team->battleTrainerUI;
    EXPECT_EQ(ui.NameText->GetText(), "Lumo");
    EXPECT_EQ(ui.LevelText->GetText(), "1");
    EXPECT_EQ(ui.CurrentHPText->GetText(), "100");
    EXPECT_EQ(ui.MaxHPText->GetText(), "100");
    EXPECT_FLOAT_EQ(ui.HPSlider->MaxValue(), 100.0f);
    EXPECT_EQ(SpriteOf(ui.AttackAttributeSprite), "Attribute_2_2");
    EXPECT_EQ(SpriteOf(ui.DefenceAttributeSprite), "Attribute_2_Crack");
    // The waves are the children of the attack sprite, so counting children shows that one is
    // added and none removed.
    const auto waves = [&] { return ui.AttackAttributeSprite->GetTransform()->ChildCount(); };
    EXPECT_EQ(waves(), 1);
    Await(ChangeTrainerPanel(ui, Monster(1)));
    EXPECT_EQ(waves(), 2) << "the previous wave stays";
    const auto at = ui.Eff->GetTransform()->LocalPosition();
    EXPECT_FLOAT_EQ(at.x, 50.0f);
    EXPECT_FLOAT_EQ(at.y, 0.0f);
}

TEST_F(TrainerTeam, TheIconBarLayoutsHideOneIconAndCloseUpTheOthers) {
    Team(2);
    // The x positions in the bar. An icon is hidden by moving it far off to the left, so the test
    // can read the whole layout from positions.
    const float left = -230.0f, middle = 0.0f, right = 230.0f, hidden = -1000.0f;
    const auto xs = [&] {
        std::vector<float> at;
        for (int no = 1; no <= 3; ++no) at.push_back(Monster(no)->GetTransform()->LocalPosition().x);
        return at;
    };
    EXPECT_EQ(xs(), (std::vector<float>{left, middle, right})) << "set-up places them by number";
    struct Case {
        int hide;
        std::vector<float> at;
    };
    // The argument counts from 0. Hiding index 1 moves monster 2 out, and monster 3 closes up from
    // 230 to 0.
    for (const Case& c :
         {Case{0, {hidden, left, middle}}, Case{1, {left, hidden, middle}}, Case{2, {left, middle, hidden}}}) {
        team->IconPositionChange(c.hide);
        EXPECT_EQ(xs(), c.at) << "hiding " << c.hide;
    }
    team->IconPositionChange(5);
    EXPECT_EQ(xs(), (std::vector<float>{left, middle, hidden})) << "another value changes nothing";
    // Monster 2 fights, so SortIcon gives the same layout as hiding index 1.
    team->SortIcon();
    EXPECT_EQ(xs(), (std::vector<float>{left, hidden, middle})) << "the active monster's icon hides";
}

// Checks the sample content itself, ids 3001 to 3012, so that a missing state or clip shows here
// by id and not as a failure in a battle test.
TEST_F(TrainerTeam, EverySampleMonsterHasItsFigureStatesAndItsElevenClips) {
    const char* const clips[] = {"/Attack",       "/VoAttack",         "/VoAppear",    "/VoDead",
                                 "/VoWin",        "/VoLose",           "/VoDamage",    "/VoCriticalWait15",
                                 "/VoCritical15", "/VoCriticalWait20", "/VoCritical20"};
    for (int id = 3001; id <= 3012; ++id) {
        const std::string n = std::to_string(id);
        auto figure = Await(loader->LoadInstantiate("Enemy_" + n + "_T", plat::Ref<plat::Transform>()));
        ASSERT_GT(figure->GetTransform()->ChildCount(), 0) << id;
        auto anim = figure->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<plat::Animation>();
        ASSERT_TRUE(anim) << id;
        for (const char* state : {"Wait", "WaitAttack", "WaitAttack1", "WaitAttack2", "Dead2"})
            EXPECT_NE(anim->GetState(state), nullptr) << id << " " << state;
        // The loop above only records a missing state and goes on, so this stops the test before
        // the pointer is used.
        ASSERT_NE(anim->GetState("WaitAttack"), nullptr);
        EXPECT_FALSE(anim->GetState("WaitAttack")->GetClip()->Events().empty()) << id << ": the attack voice event";
        for (const char* clip : clips) {
            std::shared_ptr<plat::AudioClip> loaded;
            EXPECT_NO_THROW(loaded = Await(loader->Load<plat::AudioClip>("Sound/Enemy" + n + clip))) << id << clip;
            // Empty when the load threw, in which case there is nothing to give back.
            if (loaded) loader->Release(loaded);
        }
        plat::Destroy(figure);
    }
}

TEST_F(TrainerTeam, AnEntranceWithoutABallLogsAndGoesOn) {
    Team(1);
    // With the ball taken away, the entrance must still finish and set IsAppear instead of waiting
    // for a throw.
    battle->trainerBall = {};
    plat::testing::TestLog log;
    auto appear = Active()->Appear();
    AdvanceGameMs(700);
    EXPECT_TRUE(appear.IsCompleted() && !appear.IsFaulted());
    EXPECT_TRUE(Active()->IsAppear);
    EXPECT_TRUE(log.Contains("Lumo enters without a ball: this battle has none"));
}

TEST_F(TrainerTeam, AFailedDecorationIsSkippedAndTheSwitchOrHitGoesOn) {
    Team(1);
    battle->StateChange(BattleState::Play);
    auto& content = plat::assets::Content::Instance();
    // Neither asset is needed for the outcome: one is shown during a switch, the other on a hit.
    // Their failure must be logged and leave the switch and the damage as they are.
    content.InjectFailure("CharacterChange");
    content.InjectFailure("UnitSkill_Enemy_AttributeAttack");
    plat::testing::TestLog log;
    battle->Enqueue(Monster(2), ActionState::Change);
    ASSERT_TRUE(RunUntil([&] { return Active() == Monster(2) && battle->CurrentState() == BattleState::Play; }));
    EXPECT_TRUE(log.Contains("CharacterChange"));
    // Lumo's element loses to the unit's, and the unit has the bonus whose effect fails to load.
    team->ActiveTrainer = Monster(1);
    auto buff = std::make_shared<BuffData>();
    buff->Category = 19;
    buff->KeepType = 3;
    unit->Buffs.Add(buff);
    // With 1 HP the hit is fatal, so IsDead tells that the knock-out check ran in spite of the
    // failed load.
    Monster(1)->Hp = 1;
    Rand().PushFloat(1.0f);
    Monster(1)->Damage().Forget();
    AdvanceGameMs(100);
    EXPECT_TRUE(Monster(1)->IsDead) << "the hit landed and ran its dead check";
    EXPECT_TRUE(log.Contains("UnitSkill_Enemy_AttributeAttack"));

    // A buff's effects that fail to load, with and without a first effect: the effect step ends cleanly.
    content.InjectFailure("Buff_Broken", -1);
    content.InjectFailure("Buff_FirstBroken", -1);
    // Buff_Broken is asked for in both passes, so its failure has to last beyond the first.
    for (const char* first : {"", "Buff_FirstBroken"}) {
        ClientAbilityData::Data ability;
        ability.FirstEffect = first;
        ability.Effect = "Buff_Broken";
        EXPECT_NO_THROW(Await(Monster(2)->PlayEffect(ability, plat::Vector3{0.0f, 0.0f, 0.0f}))) << first;
    }
    EXPECT_TRUE(log.Contains("The effect \"Buff_Broken\" did not load; it is skipped"));
    EXPECT_TRUE(log.Contains("The effect \"Buff_FirstBroken\" did not load; it is skipped"));
}

}  // namespace
