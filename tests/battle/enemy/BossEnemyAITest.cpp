/*
 * Tests the choices a boss makes by chance: its next attack, its personality and element type, and
 * whether to change either. Random numbers are queued beforehand, so a test fixes the outcome and
 * can also count how many draws were used. The AI reads master rows that the fixture owns, and
 * tests edit these in place between calls. It keeps its results on the boss as pairs of HP band
 * and personality, with separate pairs for attack and defence. Those pairs decide whether a new
 * draw is due, so the tests reset them to force one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battle/enemy/BossEnemyAI.h"
#include "data/master/ClientEnemyPersonalityDetaileData.h"
#include "tests/battle/enemy/BossFixture.h"

namespace {

class BossEnemyAITest : public BossFixture {
  protected:
    // The AI holds references to these three rows, not copies, so a change made in a test counts
    // from the next call on. They are declared before ai and therefore outlive it.
    ClientBossAttackData::Data rates;
    ClientEnemyChangeAIData::Data change;
    ClientEnemyPersonalityChangeAIData::Data lots;
    BossEnemyAI ai;

    void SetUp() override {
        BossFixture::SetUp();
        // Attack n carries 1 + n/10 and speed n carries 2 + n/10, so the values a picker returns
        // reveal which column it read.
        rates.Attack1 = 1.1f, rates.Attack2 = 1.2f, rates.Attack3 = 1.3f;
        rates.Attack4 = 1.4f, rates.Attack5 = 1.5f, rates.Attack6 = 1.6f;
        rates.Speed1 = 2.1f, rates.Speed2 = 2.2f, rates.Speed3 = 2.3f;
        rates.Speed4 = 2.4f, rates.Speed5 = 2.5f, rates.Speed6 = 2.6f;
        // Three personalities 11, 12, 13 weighted 2, 3, 5 above 90 % HP and 1, 0, 0 in the next band.
        LoadRows<ClientEnemyPersonalityData>(
            {{{"PersonalityID", 1}, {"Personality", 11}, {"Rate100", 2.0}, {"Rate90", 1.0}, {"Rate20", 1.0}},
             {{"PersonalityID", 1}, {"Personality", 12}, {"Rate100", 3.0}},
             {{"PersonalityID", 1}, {"Personality", 13}, {"Rate100", 5.0}}});
        // Personality 11 splits its attack weight evenly between types 1 and 3 but gives defence
        // to type 3 alone. Personalities 12 and 13 have a single type each, 2 and 4.
        LoadRows<ClientEnemyPersonalityDetaileData>(
            {{{"PersonalityID", 11}, {"Type", 1}, {"Attack", 1.0}, {"Defence", 0.0}},
             {{"PersonalityID", 11}, {"Type", 3}, {"Attack", 1.0}, {"Defence", 4.0}},
             {{"PersonalityID", 12}, {"Type", 2}, {"Attack", 1.0}, {"Defence", 1.0}},
             {{"PersonalityID", 13}, {"Type", 4}, {"Attack", 1.0}, {"Defence", 1.0}}});
        Build({1002});
        MakeActive(0);
        Reinit();
    }

    void Reinit() {
        // A fresh AI starts its counts again, and the same boss is passed in.
        ai = BossEnemyAI{};
        ai.Init(Boss(0), Boss(0).OwnBossData(),
                MasterRef<ClientBossAttackData::Data>(&rates, ClientBossAttackData::ClassName));
        // Set after Init so that the fixture's own rows replace whatever Init put there.
        ai.changeAI = MasterRef<ClientEnemyChangeAIData::Data>(&change, ClientEnemyChangeAIData::ClassName);
        ai.pChangeAI =
            MasterRef<ClientEnemyPersonalityChangeAIData::Data>(&lots, ClientEnemyPersonalityChangeAIData::ClassName);
    }

    // Sets the flags freely, including mixes such as the first and third without the second, so
    // the fallbacks of the pickers can be reached too.
    void SetFlags(bool m, bool m1, bool m2, bool m3, bool m4) {
        BossController& b = Boss(0);
        b.IsAttackMode = m, b.IsAttackMode_1 = m1, b.IsAttackMode_2 = m2, b.IsAttackMode_3 = m3, b.IsAttackMode_4 = m4;
    }

    // Hp is a whole number and the product is cut off, so the real rate can lie slightly below h.
    void SetHpRate(float h) { Boss(0).Hp = static_cast<int>(h * static_cast<float>(Boss(0).HpMax)); }

    // Counts the draws taken since the last ClearDraws, not the ones still queued.
    size_t DrawCount() const { return draws->Draws().size(); }
};

using Picker = BossEnemyAI::Pick (BossEnemyAI::*)();

TEST_F(BossEnemyAITest, EachPickerChoosesItsAttackByTheActiveBossFlagsAndTheDraw) {
    struct Case {
        const char* name;
        Picker picker;
        const char* flags;           // M M1 M2 M3 M4 as 0/1
        std::vector<float> weights;  // Rate1..Rate6
        // Without a value the picker must decide by the flags alone and take no draw.
        std::optional<float> r;
        int expected;
    };
    const std::vector<float> w = {50, 30, 20, 0, 0, 0};
    const std::vector<float> w6 = {10, 20, 30, 40, 50, 60};
    // Weights are added up in the order a picker tries its attacks, and a draw equal to a sum
    // still counts as inside. With 50, 30 and 20 the third phase tries attack 3 up to 20, attack 2
    // up to 50 and then attack 1, so 50 gives 2 and 50.1 gives 1. The fifth life does the same
    // with 60 for attack 6 and 60 + 50 = 110 for attack 5, leaving attack 4 above that.
    const Case cases[] = {
        {"menhera M2 low", &BossEnemyAI::AttackRand, "00100", w, 20.0f, 3},
        {"menhera M2 mid", &BossEnemyAI::AttackRand, "00100", w, 50.0f, 2},
        {"menhera M2 high", &BossEnemyAI::AttackRand, "00100", w, 50.1f, 1},
        {"menhera plain", &BossEnemyAI::AttackRand, "00000", w, std::nullopt, 1},
        {"menhera M", &BossEnemyAI::AttackRand, "10000", w, 50.5f, 2},
        {"netabare M M1 low", &BossEnemyAI::AttackRand_Netabare, "11000", w6, 50.0f, 5},
        {"netabare M M1 high", &BossEnemyAI::AttackRand_Netabare, "11000", w6, 50.5f, 2},
        {"netabare M", &BossEnemyAI::AttackRand_Netabare, "10000", w6, 40.0f, 4},
        {"netabare all", &BossEnemyAI::AttackRand_Netabare, "11100", w6, 61.0f, 3},
        {"netabare none", &BossEnemyAI::AttackRand_Netabare, "00000", w6, std::nullopt, 1},
        {"arashi M M2 without M1", &BossEnemyAI::AttackRand_ArashiKing, "10100", w6, std::nullopt, 1},
        {"arashi M", &BossEnemyAI::AttackRand_ArashiKing, "10000", w6, 30.0f, 2},
        {"arashi phase 3", &BossEnemyAI::AttackRand_ArashiKing, "11100", w6, 40.5f, 5},
        {"benkei life 1", &BossEnemyAI::AttackRand_NetBenkei, "00000", w6, std::nullopt, 1},
        {"benkei life 2", &BossEnemyAI::AttackRand_NetBenkei, "11000", w6, std::nullopt, 3},
        {"benkei life 3", &BossEnemyAI::AttackRand_NetBenkei, "11100", w6, 10.0f, 1},
        {"benkei life 3 high", &BossEnemyAI::AttackRand_NetBenkei, "11100", w6, 10.5f, 2},
        {"benkei life 4", &BossEnemyAI::AttackRand_NetBenkei, "11110", w6, std::nullopt, 3},
        {"benkei life 5 low", &BossEnemyAI::AttackRand_NetBenkei, "11111", w6, 60.0f, 6},
        {"benkei life 5 mid", &BossEnemyAI::AttackRand_NetBenkei, "11111", w6, 110.0f, 5},
        {"benkei life 5 high", &BossEnemyAI::AttackRand_NetBenkei, "11111", w6, 110.5f, 4},
        {"mount plain", &BossEnemyAI::AttackRand_Mount, "00000", w, 50.0f, 1},
        {"mount all", &BossEnemyAI::AttackRand_Mount, "11100", w, std::nullopt, 3},
        {"mount M", &BossEnemyAI::AttackRand_Mount, "10000", w, 21.0f, 2},
        {"bakuha", &BossEnemyAI::AttackRand_BakuhaYokoku_L, "11111", w, 50.5f, 2},
        {"king", &BossEnemyAI::AttackRand_KingVelmora, "11111", w, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pointers to the six weights in order, so one loop can write a case straight into the row
        // the AI reads.
        float* weights[] = {&rates.Rate1, &rates.Rate2, &rates.Rate3, &rates.Rate4, &rates.Rate5, &rates.Rate6};
        for (int i = 0; i < 6; ++i) *weights[i] = c.weights[static_cast<size_t>(i)];
        SetFlags(c.flags[0] == '1', c.flags[1] == '1', c.flags[2] == '1', c.flags[3] == '1', c.flags[4] == '1');
        // Forgets both the count and any leftover value, so a case cannot pass on draws to the
        // next.
        draws->ClearDraws();
        if (c.r) draws->PushFloat(*c.r);
        const auto [n, attack, speed] = (ai.*c.picker)();
        EXPECT_EQ(n, c.expected);
        // For attack 3 this expects 1.3, and 2.3 for the speed below, which shows that both come
        // from the column of the chosen attack.
        EXPECT_FLOAT_EQ(attack, 1.0f + 0.1f * static_cast<float>(c.expected));
        EXPECT_FLOAT_EQ(speed, 2.0f + 0.1f * static_cast<float>(c.expected));
        EXPECT_EQ(DrawCount(), c.r ? 1u : 0u);
    }
}

TEST_F(BossEnemyAITest, TheAttackPersonalityIsDrawnOncePerHpBandWhileTheTypeIsDrawnOnEveryCall) {
    struct Case {
        float r;
        int personality;
    };
    // The weights 2, 3 and 5 end at 2, 5 and 10. So 2.0 still gives personality 11, 2.5 gives 12
    // and 9.0 gives 13.
    for (const Case& c : {Case{2.0f, 11}, Case{2.5f, 12}, Case{9.0f, 13}}) {
        SCOPED_TRACE(c.r);
        // Band 0 matches no real band, so the next call sees a change and draws again.
        Boss(0).CurrentPersonality = {0, 0};
        SetHpRate(0.95f);
        // The personality takes the first value and the type the second; swapped, they would
        // change the result.
        draws->PushFloat(c.r).PushFloat(1.0f);
        ai.Personality();
        EXPECT_EQ(Boss(0).CurrentPersonality, std::make_pair(1, c.personality));
    }

    // Same band: only the type draw.
    draws->ClearDraws();
    draws->PushFloat(0.5f);
    // Personality 13 is still stored from the last case and has just type 4, so any draw leads
    // there.
    EXPECT_EQ(ai.Personality(), 4);
    EXPECT_EQ(DrawCount(), 1u);

    // 0.85 is band 2, whose weights (1, 0, 0) draw personality 11; its types 1 and 3 split 1 : 1.
    SetHpRate(0.85f);
    // 0.3 falls within the weight of 1 for personality 11. Of its two types, the first ends at 1,
    // so 1.5 gives type 3.
    draws->PushFloat(0.3f).PushFloat(1.5f);
    EXPECT_EQ(ai.Personality(), 3);
    EXPECT_EQ(Boss(0).CurrentPersonality, std::make_pair(2, 11));

    // Fallen: no band, no redraw, the stored personality still gives a type.
    SetHpRate(0.0f);
    draws->ClearDraws();
    // A single value is enough because the personality is kept. 1.0 lies exactly on the end of
    // type 1 and still counts for it.
    draws->PushFloat(1.0f);
    EXPECT_EQ(ai.Personality(), 1);
    EXPECT_EQ(DrawCount(), 1u);
    EXPECT_EQ(Boss(0).CurrentPersonality, std::make_pair(2, 11));
}

// A floor belongs to the band below it: 0.9 is already band 2, while 0.95 is band 1. Bands count
// upwards as HP falls, down to band 10 for the last tenth.
TEST_F(BossEnemyAITest, HpBandsFollowTheirFloors) {
    struct Case {
        float h;
        int band;
    };
    for (const Case& c : {Case{0.95f, 1}, Case{0.9f, 2}, Case{0.15f, 9}, Case{0.05f, 10}}) {
        SCOPED_TRACE(c.h);
        Boss(0).CurrentPersonality = {0, 0};
        SetHpRate(c.h);
        // The values do not matter here, as the check looks at the band and not at the
        // personality.
        draws->PushFloat(0.0f).PushFloat(0.0f);
        ai.Personality();
        EXPECT_EQ(Boss(0).CurrentPersonality.first, c.band);
    }
}

TEST_F(BossEnemyAITest, TheDefenceSideKeepsItsOwnBandAndNeverTouchesTheChangeCount) {
    SetHpRate(0.95f);
    // A count other than zero shows which side resets it: the defence call leaves the 4 alone, and
    // the attack call below brings it to 0.
    ai.personalCount = 4;
    draws->PushFloat(0.5f).PushFloat(3.5f);  // personality 11; defence weights 0 and 4: type 3
    EXPECT_EQ(ai.PersonalityElementDefCheck(), 3);
    EXPECT_EQ(Boss(0).CurrentDefPersonality, std::make_pair(1, 11));
    EXPECT_EQ(Boss(0).CurrentPersonality, std::make_pair(0, 0));
    EXPECT_EQ(ai.personalCount, 4);

    // The HP has not moved, but the attack side has no band stored yet, so it draws a personality
    // of its own: 9.0 gives 13, whose one type is 4.
    draws->PushFloat(9.0f).PushFloat(0.0f);
    EXPECT_EQ(ai.Personality(), 4);
    EXPECT_EQ(ai.personalCount, 0);
    EXPECT_EQ(Boss(0).CurrentDefPersonality, std::make_pair(1, 11));
}

TEST_F(BossEnemyAITest, APersonalityWithoutDetailRowsGivesNoType) {
    // Replaces the rows from SetUp with an empty table, so personality 11 can still be drawn but
    // leads to no type.
    LoadRows<ClientEnemyPersonalityDetaileData>({});
    SetHpRate(0.95f);
    draws->PushFloat(2.0f);
    EXPECT_EQ(ai.Personality(), 0);
    // The one queued value went to the personality, and no second draw was made for a type.
    EXPECT_EQ(draws->Pending(), 0u);
}

TEST_F(BossEnemyAITest, TheChangeLotteryReadsTheLotOfItsCountAndStaysOnLotTenPastIt) {
    float* all[] = {&lots.Lot1, &lots.Lot2, &lots.Lot3, &lots.Lot4, &lots.Lot5,
                    &lots.Lot6, &lots.Lot7, &lots.Lot8, &lots.Lot9, &lots.Lot10};
    // The lots rise from 0.05 to 0.5 in steps of 0.05, so reading the wrong one would turn the
    // draws below into hits.
    for (int i = 0; i < 10; ++i) *all[i] = 0.05f * static_cast<float>(i + 1);
    // Each draw sits just above its lot: eleven misses, the count held at ten.
    for (int n = 1; n <= 11; ++n) {
        SCOPED_TRACE(n);
        // The eleventh try reads the tenth lot again, since the count stops there: 0.51 against
        // 0.5 is still a miss.
        const float lot = *all[std::min(n, 10) - 1];
        draws->PushFloat(lot + 0.01f);
        EXPECT_FALSE(ai.IsPersonalityElementCheck());
    }
    EXPECT_EQ(ai.personalCount, 10);
    // A draw equal to the lot wins, and winning puts the count back to zero.
    draws->PushFloat(0.5f);
    EXPECT_TRUE(ai.IsPersonalityElementCheck());
    EXPECT_EQ(ai.personalCount, 0);

    // Without a row the answer is no before any number is drawn.
    ai.pChangeAI = {};
    draws->ClearDraws();
    EXPECT_FALSE(ai.IsPersonalityElementCheck());
    EXPECT_EQ(DrawCount(), 0u);
}

TEST_F(BossEnemyAITest, TheTimedRuleRestartsPastMaxTimeWithoutADrawAndNeverSwitchesInABossBattle) {
    change.Type = 1;
    change.MaxTime = 30;
    change.Time1 = 5;
    change.Rate1 = 0.5f;
    // One past MaxTime, so the call sets the boss's clock back to 0 and answers no without a draw.
    Boss(0).localChangeAITime = 31;
    EXPECT_FALSE(ai.TimeChangeEnemyAI(31));
    EXPECT_EQ(Boss(0).localChangeAITime, 0);
    EXPECT_EQ(DrawCount(), 0u);

    // Time 5 meets Time1, and a draw equal to Rate1 is a hit.
    draws->PushFloat(0.5f);
    EXPECT_TRUE(ai.TimeChangeEnemyAI(5));
    draws->PushFloat(0.5f);
    // The same time and the same draw give no here, unlike the call above.
    EXPECT_FALSE(ai._TimeChangeEnemyAI(5));
    EXPECT_FALSE(ai.TimeChangeEnemy());

    ai.changeAI = {};
    EXPECT_FALSE(ai.TimeChangeEnemyAI(5));
}

TEST_F(BossEnemyAITest, WithoutAnAttackRowNoSpecialAttackIsDrawn) {
    ai.attackAI = {};
    SetHpRate(0.9f);
    // Twelve calls go past the point where the count stops, so the check below sees it held at 10
    // and not at 12. Each call still answers with the same pair, no special attack and 0.3.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(ai.AttackSkillCheck(), std::make_pair(false, 0.3f));
    EXPECT_EQ(ai.attackCount, 10);
    EXPECT_EQ(DrawCount(), 0u);
}

}  // namespace
