/*
 * Checks the sound clips that each party unit loads and gives back, and the panel that shows the
 * active unit. The clips live in the tables of one shared SoundManager, where every unit owns a
 * fixed range, so loading and destroying a unit must not touch its neighbours. Most tests build
 * the party first and then read those tables or the panel directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/Content.h"
#include "tests/battle/PartyFixture.h"

using namespace plat;

namespace {

class PartyVoices : public PartyFixture {};

TEST_F(PartyVoices, EachSlotLoadsItsNineClipsIntoItsOwnSlots) {
    BuildParty();
    for (int no = 1; no <= 3; ++no) {
        SCOPED_TRACE(no);
        auto voices = Slot(no)->Sound;
        EXPECT_EQ(voices->seAttack, no - 1);
        ASSERT_TRUE(sound->SE[no - 1]);
        EXPECT_EQ(sound->SE[no - 1]->Name(), "Attack");
        const std::vector<std::string> names = {"VoAppear", "VoDead",   "VoWin",          "VoLose",
                                                "VoAttack", "VoDamage", "VoCriticalWait", "VoCritical"};
        for (int i = 0; i < 8; ++i) {
            // Each unit has a block of ten voice numbers and fills eight: 41 to 48 for slot 1, 51
            // to 58 for slot 2, 61 to 68 for slot 3. The ninth clip is the attack sound in the SE
            // table.
            const int slot = 41 + i + 10 * (no - 1);
            ASSERT_TRUE(sound->Voice[slot]) << slot;
            EXPECT_EQ(sound->Voice[slot]->Name(), names[i]) << slot;
            if (no > 1) {
                EXPECT_NE(sound->Voice[slot], sound->Voice[slot - 10]) << "each slot its own clip";
            }
        }
        EXPECT_EQ(voices->voiceAppear, 41 + 10 * (no - 1));
        EXPECT_EQ(voices->voiceCritical, 48 + 10 * (no - 1));
    }
}

TEST_F(PartyVoices, AMissingClipFailsTheSetUpWithTheLoadersLine) {
    plat::assets::Content::Instance().InjectFailure("Sound/Unit102/VoDead");
    LoadPartyBattle();
    // Calls the set-up itself rather than BuildParty(), since here it is expected to fail.
    Await(battle->Initialize());
    EXPECT_FALSE(battle->IsInitialize);
    EXPECT_EQ(Log().Count(plat::log::Level::Error, "AssetBundle Load Error. AssetName : Sound/Unit102/VoDead"), 1);
}

TEST_F(PartyVoices, DestructionEmptiesOnlyTheSlotsThatStillHoldTheUnitsClips) {
    BuildParty();
    auto refill = std::make_shared<AudioClip>("Other", 1.0f);
    // 51 is slot 2's VoAppear. Replacing it before the unit goes shows that the clean-up checks
    // which clip is there and does not simply clear its range.
    sound->SetClip(SoundManager::Table::Voice, 51, refill);
    Destroy(Slot(2)->GetGameObject());
    Frame();
    EXPECT_EQ(sound->Voice[51], refill) << "another component's clip stays";
    EXPECT_FALSE(sound->Voice[52]);
    EXPECT_FALSE(sound->SE[1]);
    EXPECT_TRUE(sound->Voice[41]) << "the other units keep theirs";
}

TEST_F(PartyVoices, ThePanelShowsTheElementSpritesAndLeavesTheLiveBarsAlone) {
    // Fixes the draw that picks the first active unit, so every run starts from the same panel.
    Rand().PushInt(0);
    BuildParty();
    auto panel = units->battleUnitUI;
    panel->SkillSlider->SetValue(55.0f);
    panel->AttackSpeedSlider->SetMaxValue(3.0f);
    panel->AttackSpeedSlider->SetValue(1.5f);
    panel->BuffName1->SetText("攻撃力UP");
    // Differs from the maximum of 1000, so the two HP texts cannot be mixed up unnoticed.
    Slot(3)->Hp = 640;
    Await(panel->Change(Slot(3)));
    EXPECT_EQ(panel->AttackAttributeSprite->GetSprite()->Name(), "Attribute_3_2");
    EXPECT_EQ(panel->DefenceAttributeSprite->GetSprite()->Name(), "Attribute_3_Crack");
    EXPECT_EQ(panel->NameText->GetText(), "Quim");
    EXPECT_EQ(panel->CurrentHPText->GetText(), "640");
    EXPECT_EQ(panel->MaxHPText->GetText(), "1000");
    EXPECT_EQ(panel->LevelText->GetText(), "1");
    // The gauge, attack bar and buff name belong to the running battle; Change() must leave the
    // values set above.
    EXPECT_EQ(panel->SkillSlider->Value(), 55.0f);
    EXPECT_EQ(panel->AttackSpeedSlider->Value(), 1.5f);
    EXPECT_EQ(panel->BuffName1->GetText(), "攻撃力UP");
    EXPECT_TRUE(panel->Eff);
}

}  // namespace
