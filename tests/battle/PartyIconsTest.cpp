/*
 * Checks how a unit's buffs appear as icons, remaining times and names, and how effects, the unit
 * ball and the animation hooks behave. Buffs are added to the active unit or a bench unit, and
 * after two frames, which let the sprites load, the tests read the unit's three icon slots and the
 * three name lines of the shared panel. Tests of single icon calls hold the battle in Wait,
 * because a running tick would redraw the slots and hide what the call itself did. Effects are
 * checked by counting live content instances against a count taken beforehand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BuffManager.h"
#include "battle/CharacterAnimSound.h"
#include "battle/UnitBall.h"
#include "platform/assets/Content.h"
#include "tests/battle/PartyCombatFixture.h"

using namespace plat;

namespace {

// Records the monster voices the hooks ask for.
class RecordingTrainerSound : public ITrainerSound {
  public:
    std::vector<std::string> played;
    void VoiceAttack() override { played.push_back("Attack"); }
    void VoiceCritical15() override { played.push_back("Critical15"); }
    void VoiceCritical20() override { played.push_back("Critical20"); }
    void VoiceCriticalWait15() override { played.push_back("CriticalWait15"); }
    void VoiceCriticalWait20() override { played.push_back("CriticalWait20"); }
};

// Adds the ability rows with icons to the combat fixture, plus two readers that turn the slots and
// the panel's name lines into lists that can be compared.
class PartyIcons : public PartyCombatFixture {
  protected:
    // Abilities 1 to 5 with icons, 6 without; 7 travels from the enemy, 8 plays on the model only.
    static void IconRows() {
        auto row = [](int id, int category, const std::string& icon) {
            return nlohmann::ordered_json{
                {"AbilityID", id}, {"Category", category}, {"Icon", icon}, {"ActivateType", 1}, {"Value", 20}};
        };
        // FirstEffect is what travels and Effect is the burst on arrival. Row 8 has only the
        // burst, so nothing travels for it.
        auto seven = row(7, 1, "Buff_AttackUp");
        seven["FirstEffect"] = "Fx_Heal";
        seven["Effect"] = "Fx_Bomb";
        auto eight = row(8, 1, "Buff_AttackUp");
        eight["Effect"] = "Fx_Bomb";
        Ability({row(1, 1, "Buff_AttackUp"), row(2, 13, "Buff_SpeedUp"), row(3, 1001, "Debuff_AttackDown"),
                 row(4, 1003, "Debuff_AccDown"), row(5, 1009, "Debuff_Stress"), row(6, 1010, ""), seven, eight});
    }
    std::vector<int> IconIDs(const Ref<UnitController>& unit) const {
        std::vector<int> ids;
        // A slot counts only while it runs and its image is enabled, so leftover data in a stopped
        // slot is not reported. The IDs come in slot order, which the tests rely on.
        for (const auto& slot : unit->BuffIcons)
            if (slot->IsRunning && slot->Icon->Enabled()) ids.push_back(slot->Data->AbilityID);
        return ids;
    }
    std::vector<std::string> Names() const {
        auto ui = units->battleUnitUI;
        return {ui->BuffName1->GetText(), ui->BuffName2->GetText(), ui->BuffName3->GetText()};
    }
};

TEST_F(PartyIcons, ThreeOfFourTimedBuffsShowAndTheFourthOnceOneEnds) {
    IconRows();
    Fighting();
    // The arguments are category, value, seconds and ability ID. This buff runs out first: two
    // ticks of 0.1 s exceed its 0.15 s.
    active->Buffs.Add(Timed(1, 20.0f, 0.15f, 1));
    active->Buffs.Add(Timed(13, 12.5f, 5.0f, 2));
    active->Buffs.Add(Timed(1001, 20.0f, 5.0f, 3));
    active->Buffs.Add(Timed(1003, 30.0f, 5.0f, 4));
    Frame(2);
    EXPECT_EQ(IconIDs(active), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"攻撃力 : 20% UP", "攻撃速度 : 12.5% UP", "攻撃力 : 20% Down"}));
    EXPECT_EQ(active->BuffIcons[1]->Text->GetText(), "5");
    Ticks(2);
    // The remaining buffs move up one slot each, which frees the third for the fourth buff.
    EXPECT_EQ(IconIDs(active), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Names()[2], "命中率30% Down") << "no \" : \" after that word";
}

TEST_F(PartyIcons, ABuffWithoutIconStopsTheIconsAfterItButKeepsItsName) {
    IconRows();
    Fighting();
    active->Buffs.Add(Permanent(1, 20.0f, 1));
    // Ability 6 has an empty icon name. The buff after it has an icon, but the drawing ends here,
    // while the name lines still list all three.
    active->Buffs.Add(Permanent(1010, 0.0f, 6));
    active->Buffs.Add(Permanent(1009, 0.0f, 5));
    Frame(2);
    EXPECT_EQ(IconIDs(active), (std::vector<int>{1}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"攻撃力 : 20% UP", "マヒ", "交代禁止"}));
    EXPECT_EQ(active->BuffIcons[0]->Text->GetText(), "∞");
}

TEST_F(PartyIcons, ATimeThatRoundsToNothingShowsAnEmptyTextAndOtherUnitsLeaveThePanelAlone) {
    IconRows();
    Fighting();
    // 0.4 s rounds to 0, and the "#" format prints nothing for zero.
    active->Buffs.Add(Timed(1, 20.0f, 0.4f, 1));
    Frame(2);
    EXPECT_EQ(active->BuffIcons[0]->Text->GetText(), "");
    Slot(2)->Buffs.Add(Permanent(1003, 30.0f, 4));
    Frame(2);
    EXPECT_EQ(IconIDs(Slot(2)), (std::vector<int>{4}));
    EXPECT_EQ(Names()[0], "攻撃力 : 20% UP") << "the panel shows the active unit";
    // A category without a name gives an empty string, not a placeholder.
    BuffData other;
    other.Category = 14;
    EXPECT_EQ(UnitController::BuffCategoryName(other), "");
}

// A skill's buff takes its rate times the combo count, in single precision: 0.03 x 5 is 0.14999999 and
// 0.05 x 9 is 0.45000002; the general format's seven digits show 0.15 and 0.45.
TEST_F(PartyIcons, ASkillsBuffNameShowsItsValueInTheGeneralFormat) {
    auto row = [](int id) {
        return nlohmann::ordered_json{{"AbilityID", id},   {"Category", 1}, {"Icon", "Buff_AttackUp"},
                                      {"ActivateType", 1}, {"KeepType", 1}, {"KeepValue", 15}};
    };
    Ability({row(501), row(502), row(503)});
    Fighting();
    // The products are formed from floats on purpose. In double precision the rounding error would
    // be far too small to test the seven-digit cut. The value is shown as it is, without scaling
    // to percent.
    BuffManager::Add(*active, 501, 0.03f * 5.0f);
    BuffManager::Add(*active, 502, 0.05f * 9.0f);
    BuffManager::Add(*active, 503, 2.5f * 5.0f);
    Frame(2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"攻撃力 : 0.15% UP", "攻撃力 : 0.45% UP", "攻撃力 : 12.5% UP"}));
}

// Ability 501 lasts 15 s; each tick takes 0.1 from its time in single precision. The icon's "#" cuts to
// seven digits first, as the countdown does: 14.4999981 after five ticks is 14.50000, so 15.
TEST_F(PartyIcons, TheIconsTimeAfterTicksRoundsAsTheCountdownDoes) {
    Ability({{{"AbilityID", 501},
              {"Category", 1},
              {"Icon", "Buff_AttackUp"},
              {"ActivateType", 1},
              {"KeepType", 1},
              {"KeepValue", 15}}});
    Fighting();
    BuffManager::Add(*active, 501, 0.15f);
    // The ticks are steps from the previous case, not totals. The error grows by about 0.0000004
    // per tick: after fifteen the time is about 13.4999943, which cuts to 13.49999 and so shows
    // 13, where five ticks still rounded up.
    const struct {
        int ticks;
        const char* shown;
    } cases[] = {{0, "15"}, {5, "15"}, {5, "14"}, {4, "14"}, {1, "13"}};  // after 0, 5, 10, 14 and 15 ticks
    for (const auto& c : cases) {
        // The icon is redrawn after each tick once its sprite has loaded: two frames, counted in the 100 ms.
        if (c.ticks > 0) AdvanceGameMs(100 * c.ticks - 20);
        Frame(2);
        // Text and Data are read next, and they mean something only while the slot is running.
        ASSERT_TRUE(active->BuffIcons[0]->IsRunning);
        EXPECT_EQ(active->BuffIcons[0]->Text->GetText(), c.shown) << active->BuffIcons[0]->Data->Time;
    }
}

TEST_F(PartyIcons, ReplaceUpdatesTheMatchingSlotAndDelMovesTheOthersToTheFront) {
    IconRows();
    Fighting();
    battle->_State.SetValue(BattleState::Wait);  // no tick redraws the slots meanwhile
    auto first = Timed(1, 20.0f, 5.0f, 1), second = Timed(13, 10.0f, 4.0f, 2), third = Timed(1001, 5.0f, 3.0f, 3);
    for (const auto& buff : {first, second, third}) active->Buffs.Add(buff);
    Frame(2);
    // Same category and ability as the second buff, so it addresses that slot. The time of 9.7
    // tells truncation (9) from rounding (10).
    auto later = Timed(13, 10.0f, 9.7f, 2);
    Await(active->BuffIconReplace(later, true));
    EXPECT_EQ(active->BuffIcons[1]->Text->GetText(), "9") << "truncated";
    EXPECT_EQ(active->BuffIcons[1]->Data, second) << "a time update keeps the slot's buff";
    // With false the slot takes over the new buff object itself, not only its time.
    Await(active->BuffIconReplace(later, false));
    EXPECT_EQ(active->BuffIcons[1]->Data, later);
    // The remaining slots close the gap: the former second shows in the first, the third in the
    // second, and the last one stops.
    Await(active->BuffIconDel(first));
    EXPECT_EQ(IconIDs(active), (std::vector<int>{2, 3}));
    EXPECT_EQ(active->BuffIcons[0]->Text->GetText(), "9");
    EXPECT_EQ(active->BuffIcons[1]->Icon->GetSprite()->Name(), "Debuff_AttackDown");
    EXPECT_FALSE(active->BuffIcons[2]->IsRunning);
}

TEST_F(PartyIcons, DelKeepsThePermanentBuffOfAMovedSlotForever) {
    IconRows();
    Fighting();
    battle->_State.SetValue(BattleState::Wait);  // no tick redraws the slots meanwhile
    // The permanent buff sits between two timed ones, so deleting the first forces it to move. Its
    // time is 0, which must not be read as expired.
    auto timed = Timed(1, 20.0f, 5.0f, 1), forever = Permanent(13, 10.0f, 2), later = Timed(1001, 5.0f, 3.4f, 3);
    for (const auto& buff : {timed, forever, later}) active->Buffs.Add(buff);
    Frame(2);
    ASSERT_EQ(active->BuffIcons[1]->Text->GetText(), "∞");
    Await(active->BuffIconDel(timed));
    EXPECT_EQ(IconIDs(active), (std::vector<int>{2, 3}));
    EXPECT_EQ(active->BuffIcons[0]->Text->GetText(), "∞") << "time 0 is no buff about to end";
    EXPECT_EQ(active->BuffIcons[1]->Text->GetText(), "3");
}

TEST_F(PartyIcons, AnEffectOnABenchUnitTravelsToTheIconBurstsThereAndLeavesNothingBehind) {
    IconRows();
    Fighting();
    // Taken after the scene is running, so that the counts below measure only what the effects
    // add.
    const int before = Content().LiveInstances();
    auto bench = Slot(2);
    // The position is where the travel starts. A bench unit has only its footer icon as a target,
    // so one travel and one burst make two instances.
    auto effect = bench->PlayEffect(*ClientAbilityData::Instance()->Find(7), Vector3{5.0f, 5.0f, 0.0f});
    Frame(2);
    EXPECT_EQ(Content().LiveInstances(), before + 2) << "the travel effect and the footer burst only";
    Await(effect);
    // Long enough for the bursts to finish and be released. A count that stays higher would mean a
    // leaked instance.
    AdvanceGameMs(600);
    EXPECT_EQ(Content().LiveInstances(), before);

    auto onActive = active->PlayEffect(*ClientAbilityData::Instance()->Find(7), Vector3{5.0f, 5.0f, 0.0f});
    // The active unit gets the effect at two places, hence four instances. The condition is polled
    // because the frame in which all four exist together is not fixed.
    EXPECT_TRUE(RunUntil([&] { return Content().LiveInstances() == before + 4; }, 10)) << "two travels, two bursts";
    Await(onActive);
    AdvanceGameMs(600);
    EXPECT_EQ(Content().LiveInstances(), before);

    // Without a start position and a FirstEffect, only the burst on the model is created.
    auto modelOnly = active->PlayEffect(*ClientAbilityData::Instance()->Find(8));
    Frame(2);
    EXPECT_EQ(Content().LiveInstances(), before + 1);
    AdvanceGameMs(600);
    EXPECT_EQ(Content().LiveInstances(), before);
}

TEST_F(PartyIcons, TheBallFliesInForItsFlightAndReturnsAtOnce) {
    Fighting();
    auto ball = battle->unitBall;
    ASSERT_TRUE(ball);
    auto play = ball->Play();
    EXPECT_TRUE(ball->BallClose->Enabled());
    EXPECT_FALSE(ball->BallOpen->GetGameObject()->ActiveSelf());
    // 700 ms is still within the flight and 850 ms is past it. The closed ball gives way to the
    // open one only on landing.
    AdvanceGameMs(700);
    EXPECT_FALSE(play.IsCompleted());
    AdvanceGameMs(150);
    EXPECT_TRUE(play.IsCompleted());
    EXPECT_TRUE(ball->BallOpen->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(ball->BallClose->Enabled());
    // Back finishes within the call, so no time is advanced before the closed ball is checked.
    EXPECT_TRUE(ball->Back().IsCompleted());
    EXPECT_TRUE(ball->BallClose->Enabled());
}

TEST_F(PartyIcons, TheAnimationHooksPlayTheirVoicesAndLogTheirLines) {
    Fighting();
    RecordingTrainerSound voices;
    lumo->Sound = &voices;
    auto hooks = active->UnitAnim->GetGameObject()->GetComponent<CharacterAnimSound>();
    ASSERT_TRUE(hooks);
    // The battle may already have played this sound, so the hook is judged by the increase.
    const int attacks = Plays("Attack");
    hooks->Dummy();
    hooks->UnitEventSoundPlay();
    hooks->TrainerEventSoundPlay();
    hooks->TrainerEventSoundPlay1();
    hooks->TrainerEventSoundPlay2();
    hooks->TrainerEventSoundPlay_Wait1();
    hooks->TrainerEventSoundPlay_Wait2();
    EXPECT_GT(Plays("Attack"), attacks);
    // Seven hooks are called but five voices arrive: Dummy asks for none, and the unit's own hook
    // plays a sound instead of a monster voice.
    EXPECT_EQ(voices.played,
              (std::vector<std::string>{"Attack", "Critical15", "Critical20", "CriticalWait15", "CriticalWait20"}));
    for (const char* line : {"ユニット－アタック", "敵－アタック", "敵－アタック１５", "敵－アタック２０"})
        EXPECT_EQ(Log().Count(log::Level::Info, line), 1) << line;
    // The recorder is a local and the scene outlives it, so the enemy must drop its pointer before
    // the test returns.
    lumo->Sound = nullptr;
}

}  // namespace
