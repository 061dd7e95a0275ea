/*
 * Checks how a boss's buffs reach the four icon slots and the three text lines that all bosses
 * share. Tests change the buff list of a boss, let frames pass and then read the slots and lines
 * back as plain strings. Adding a buff puts it into a free slot, while removing one lays the slots
 * out anew under stricter limits. Both displays belong to the active boss, so a waiting boss may
 * change its list without touching them. The last test follows a buff's particle effect on the
 * boss model instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/UnitBuffIcon.h"
#include "tests/battle/enemy/BossFixture.h"

namespace {

class BossBuffIconTest : public BossFixture {
  protected:
    // The slots are handed to the manager before the bosses are built. Ability 6 has an empty icon
    // name, which is what marks it as a buff without an icon.
    void SetUp() override {
        BossFixture::SetUp();
        // Abilities 1 to 5 with icons, 6 without.
        LoadRows<ClientAbilityData>({{{"AbilityID", 1}, {"Icon", "Buff_AttackUp"}},
                                     {{"AbilityID", 2}, {"Icon", "Buff_SpeedUp"}},
                                     {{"AbilityID", 3}, {"Icon", "Buff_DamageCut"}},
                                     {{"AbilityID", 4}, {"Icon", "Debuff_AccDown"}},
                                     {{"AbilityID", 5}, {"Icon", "Buff_Heal"}},
                                     {{"AbilityID", 6}, {"Icon", ""}}});
        for (int i = 1; i <= 4; ++i) {
            auto slot = plat::GameObject::Create("BossBuffIcon" + std::to_string(i));
            auto icon = slot->AddComponent<UnitBuffIcon>();
            icon->Icon = slot->AddComponent<plat::Image>();
            icon->Text = plat::GameObject::Create("Text", slot->GetTransform())->AddComponent<plat::Text>();
            manager->BuffIcons.push_back(icon);
        }
        Build({1002, 1003});
        MakeActive(0);
    }

    // Adds a buff and returns it, so that a test can change it afterwards while the boss still
    // holds the same object.
    std::shared_ptr<BuffData> Add(BossController& to, int ability, int category, float value, float time,
                                  int keep = 0) {
        auto buff = std::make_shared<BuffData>();
        buff->AbilityID = ability;
        buff->Category = category;
        buff->Value = value;
        // An explicit keep type wins. Without one the time decides: 30 gives a timed buff, 0 a
        // permanent one.
        buff->KeepType = keep ? keep : time > 0.0f ? BuffData::kKeepTimed : BuffData::kKeepPermanent;
        buff->Time = time;
        to.Buffs.Add(buff);
        // The display follows the list over the next frames, so two of them pass before anyone
        // reads it.
        Frame();
        Frame();
        return buff;
    }

    // Each slot as "sprite text", "" when free.
    std::vector<std::string> Slots() {
        std::vector<std::string> out;
        for (const auto& slot : manager->BuffIcons)
            out.push_back(slot->IsRunning ? SpriteOf(slot->Icon) + " " + slot->Text->GetText() : "");
        return out;
    }

    std::vector<std::string> Lines() {
        auto& ui = *manager->battleBossUI;
        return {ui.BuffName1->GetText(), ui.BuffName2->GetText(), ui.BuffName3->GetText()};
    }
};

TEST_F(BossBuffIconTest, AddedBuffsFillFreeSlotsInOrderAndTheLinesNameTheFirstThree) {
    Add(Boss(0), 1, 1, 20.0f, 30.0f);
    Add(Boss(0), 2, 13, 12.5f, 12.5f);
    Add(Boss(0), 3, 11, 10.0f, 0.0f);
    Add(Boss(0), 4, 1003, 15.0f, 9.0f);
    // An added timed buff shows its time with the fraction, 12.5 included, and a permanent one
    // shows the infinity sign. The fourth buff has an icon but no line, as there are just three
    // lines.
    EXPECT_EQ(Slots(), (std::vector<std::string>{"Buff_AttackUp 30", "Buff_SpeedUp 12.5", "Buff_DamageCut ∞",
                                                 "Debuff_AccDown 9"}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"攻撃力 : 20% UP", "攻撃速度 : 12.5% UP", "ダメージカット : 10% UP"}));

    // Every slot in use: no icon, the lines refreshed.
    Boss(0).Buffs.RemoveAt(0);
    Frame();
    // Three buffs are left after the removal, so the fourth slot is marked as running by hand to
    // leave none free.
    manager->BuffIcons[3]->IsRunning = true;
    Add(Boss(0), 5, 1004, 3.0f, 5.0f);
    // The list is now abilities 2, 3, 4 and 5, so the third line has moved on to ability 4 with
    // its 15 percent.
    EXPECT_EQ(Lines()[2], "命中率15% Down");
    for (const auto& s : Slots()) EXPECT_EQ(s.find("Buff_Heal"), std::string::npos);
}

TEST_F(BossBuffIconTest, AReLayoutFillsAtMostThreeAndStopsAtABuffWithoutIcon) {
    Add(Boss(0), 1, 1, 20.0f, 30.0f);
    Add(Boss(0), 2, 13, 5.0f, 30.0f);
    Add(Boss(0), 3, 11, 5.0f, 30.0f);
    Add(Boss(0), 4, 1003, 5.0f, 30.0f);
    Add(Boss(0), 5, 1007, 5.0f, 30.0f);
    // Four buffs remain after this removal, yet the new layout fills three slots and the fourth
    // goes blank, although adding one by one had filled it.
    Boss(0).Buffs.RemoveAt(4);
    Frame();
    Frame();
    EXPECT_EQ(Slots(), (std::vector<std::string>{"Buff_AttackUp 30", "Buff_SpeedUp 30", "Buff_DamageCut 30", ""}));

    // An icon-less buff at position 1 leaves the later ones without a slot.
    Boss(0).Buffs.Clear();
    Frame();
    Add(Boss(0), 1, 1, 20.0f, 30.0f);
    Add(Boss(0), 6, 1006, 5.0f, 30.0f);
    Add(Boss(0), 2, 13, 5.0f, 30.0f);
    // This blank buff is added just to be removed again: the removal forces a new layout of the
    // three buffs before it.
    Boss(0).Buffs.Add(std::make_shared<BuffData>());
    Boss(0).Buffs.RemoveAt(3);
    Frame();
    Frame();
    EXPECT_EQ(Slots(), (std::vector<std::string>{"Buff_AttackUp 30", "", "", ""}));
    // The lines do not depend on icons, so the buff that stopped the slots is still named, and so
    // is the one after it.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"攻撃力 : 20% UP", "ストレス5%", "攻撃速度 : 5% UP"}));
}

TEST_F(BossBuffIconTest, AReplaceShowsWholeSecondsAndOtherKeepTypesOnlyLog) {
    auto buff = Add(Boss(0), 1, 1, 20.0f, 30.0f);
    // The replaced text is cut to whole seconds, not rounded: 9.95 shows as 9.
    buff->Time = 9.95f;
    Await(Boss(0).BuffIconReplace(buff, true));
    EXPECT_EQ(Slots()[0], "Buff_AttackUp 9");

    // Keep type 2 is neither timed nor permanent, so the buff leaves a log entry and takes no
    // slot.
    Add(Boss(0), 2, 1004, 5.0f, 5.0f, 2);
    EXPECT_TRUE(log->Contains("TextSet"));
    EXPECT_EQ(Slots()[1], "");
    EXPECT_EQ(Lines()[1], "");  // poison has no line
}

TEST_F(BossBuffIconTest, OnlyTheActiveBossWritesTheSharedSlotsAndLines) {
    Add(Boss(0), 1, 1, 20.0f, 30.0f);
    Add(Boss(1), 2, 1001, 10.0f, 30.0f);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"Buff_AttackUp 30", "", "", ""}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"攻撃力 : 20% UP", "", ""}));
    // Clearing the waiting boss's list must not free slots that show the active boss's buffs.
    Boss(1).Buffs.Clear();
    Frame();
    EXPECT_EQ(Slots()[0], "Buff_AttackUp 30");

    // A boss without buffs blanks the lines and the slots when it comes in.
    SetState(BattleState::Play);
    // The incoming boss's list was emptied above, so what the first boss had on display has to be
    // wiped by the change itself.
    auto change = manager->ActiveChange(manager->Bosses[1]);
    RunUntil([&] { return change.IsCompleted(); }, 2000);
    Frame();
    EXPECT_EQ(Lines(), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(Slots(), (std::vector<std::string>{"", "", "", ""}));
}

TEST_F(BossBuffIconTest, AnEffectWithoutAFirstEffectPlaysOnTheModelAndIsReleasedAfterItsDuration) {
    ClientAbilityData::Data ability;
    ability.Effect = "Buff_AttackUp";
    auto play = Boss(0).PlayEffect(ability);
    RunUntil([&] { return play.IsCompleted(); });
    // Looks through all particle systems for one whose name contains the effect and whose parent
    // is the boss model, which also proves where it was attached.
    plat::Ref<plat::ParticleSystem> effect;
    for (const auto& ps : plat::FindObjectsOfType<plat::ParticleSystem>())
        if (ps->GetGameObject()->Name().find("Buff_AttackUp") != std::string::npos &&
            ps->GetTransform()->Parent() == Boss(0)._ActiveBossTransform)
            effect = ps;
    ASSERT_TRUE(effect);
    EXPECT_FLOAT_EQ(effect->GetTransform()->Position().x, -2.4f);
    EXPECT_FLOAT_EQ(effect->GetTransform()->Position().y, -2.0f);
    EXPECT_TRUE(effect->IsPlaying());
    // Duration is in seconds, so it is turned into milliseconds, with 50 more as slack for frames.
    AdvanceGameMs(static_cast<int>(effect->Duration() * 1000.0f) + 50);
    // The reference turns false once its object is destroyed, so this proves release and not
    // merely that the effect stopped.
    EXPECT_FALSE(effect);
}

}  // namespace
