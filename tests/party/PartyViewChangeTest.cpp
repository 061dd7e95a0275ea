#include <gtest/gtest.h>

#include <string>

#include "data/player/UserManager.h"
#include "party/HenseiParty.h"
#include "party/PartyWidgets.h"
#include "platform/log/Log.h"
#include "tests/party/PartyScreen.h"

namespace {

class PartyViewChange : public PartyScreen {};

// Unit 14 (ソラ: SR, element 2, level 30) into the second slot of the first party, whose slot shows unit 12
// (ミナ, level 20): the pictures, name, slot number and level change and the party records it; the figures,
// the type badge and the status level stay those of unit 12.
TEST_F(PartyViewChange, PutsTheUnitsLooksAndLevelIntoOneSlotAndTheCurrentPartyWithoutItsFigures) {
    const auto view = View(0);
    const auto& slot = view->Units[1];
    const std::string hp = slot.StatusHpText->GetText(), power = slot.StatusPowerText->GetText();
    Await(view->Change(14, 1, 2));
    EXPECT_TRUE(Log().Contains(plat::log::Level::Info, "HenseiParty Change!"));
    EXPECT_EQ(party::SpriteName(slot.FrameImage), "RarityFrame_SR");
    EXPECT_EQ(party::SpriteName(slot.Image), "UnitIcon_104");
    EXPECT_EQ(party::SpriteName(slot.AttributeFrameImage), "RarityAttributeFrame_SR");
    EXPECT_EQ(party::SpriteName(slot.AttributeImage), "Element_2");
    EXPECT_EQ(slot.NameText->GetText(), "ソラ");
    EXPECT_EQ(slot.StatusStrangthText->GetText(), "2");
    EXPECT_EQ(slot.LevelText->GetText(), "30");
    EXPECT_EQ(slot.ID, 204);
    EXPECT_EQ(UserManager::CurrentParty()->Unit2, 14);
    EXPECT_EQ(UserManager::Parties[0]->Unit1, 11);
    EXPECT_EQ(party::SpriteName(slot.TypeImage), "Type_Damage");
    EXPECT_EQ(slot.StatusLevelText->GetText(), "20");
    EXPECT_EQ(slot.StatusHpText->GetText(), hp);
    EXPECT_EQ(slot.StatusPowerText->GetText(), power);

    // A slot number outside 0 to 2 only logs.
    Log().Clear();
    Await(view->Change(15, 3, 0));
    EXPECT_EQ(Log().Count(plat::log::Level::Info, "HenseiParty Change!"), 1);
    EXPECT_EQ(UserManager::CurrentParty()->Unit3, 13);
    EXPECT_EQ(view->Units[2].NameText->GetText(), "カイ");
}

}  // namespace
