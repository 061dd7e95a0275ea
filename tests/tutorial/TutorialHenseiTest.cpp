/*
 * Taps through the party tutorial gesture by gesture and checks the page shown, the message, the
 * held party data and the requests that reached the fake server. The fixture seeds the player and
 * the awakening reply, then helpers bring the walk to a given point, so a test reads as the
 * sequence of taps. Order matters throughout: each tap acts on the state the one before it left,
 * and the held units, weapons and parties are static lists of UserManager that the tutorial and
 * the tests both change. One test covers the slot choice, one the whole walk to the ticket pages,
 * and one the walks that lack something.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/player/PartyData.h"
#include "data/player/WeaponData.h"
#include "foundation/Loading.h"
#include "party/HenseiAwakening.h"
#include "party/HenseiUnitList.h"
#include "platform/assets/Content.h"
#include "tests/tutorial/TutorialFixture.h"
#include "tutorial/TutorialHensei.h"

namespace {

// The party tutorial over the real party screens. The drawn unit is serial 16; the first SR held is 12
// (unit 202) unless the drawn one is an SR; the server answers the awakening of 12.
class TutorialHenseiWalk : public TutorialScene {
  protected:
    void SetUp() override {
        TutorialScene::SetUp();
        SampleItems();
        // Both clips lie under the folder of unit 202, the unit of the reply below, and are given
        // a length of 2 seconds.
        for (const char* voice : {"Awakening1", "Awakening2"})
            plat::assets::Content::Instance().RegisterClip(std::string("Sound/Unit202/") + voice, 2.0f);
        UnitAwakeningRes res;
        // Serial 12 and unit 202 have to match the first SR of the sample, since the walk expects
        // the awakening request to name serial 12.
        res.UnitData = std::make_shared<UnitData>(UnitData{12, 202, 20, 0, 1, 0, 0});
        res.UseItems = {UseItem{35, 1}};
        res.PlayerLevel = 1;
        server.On<UnitAwakeningReq>().Reply(0, res);
    }
    // The drawn unit of this id, held as serial 16 ahead of the sample's copies of it (the tutorial takes
    // the first held unit of the drawn id), and the tutorial started from its first phase.
    plat::Ref<TutorialHensei> Start(int drawnID) {
        UserManager::Units.insert(UserManager::Units.begin(), Unit(16, drawnID));
        UserManager::TutorialUnitID = drawnID;
        OpenHome();
        // With the flag cleared here, a PropertyCheck that holds at the end of the walk shows that
        // the walk set it.
        Unset({"HenseiTutorial1"});
        auto t = Place<TutorialHensei>("Scene/BreltPrefab/Tutorial_Hensei");
        if (t) t->Phase1();
        return t;
    }
    // Taps and then waits until neither the home panel nor the loading overlay is up, as the next
    // tap needs the finished page. The extra frame lets the tutorial act on that state. The
    // outcome of the wait is not reported, so a tap that leads nowhere shows up in the caller's
    // expectations.
    void Step(const plat::Ref<plat::TapGesture>& gesture) {
        TapOn(gesture);
        RunUntil([&] { return !home->Panel->Enabled() && !Overlay(); });
        Frame();
    }
    // A missing loading object counts as no overlay.
    bool Overlay() const {
        auto loading = Loading::Instance();
        return loading && loading->GetGameObject()->ActiveSelf();
    }
    std::string Page() const { return ui->Controller->ActiveNodeName(); }
    // Slot n of the party is at index n - 1.
    static std::vector<std::int64_t> Members(const PartyData& p) { return {p.Unit1, p.Unit2, p.Unit3}; }
    // Steps 1 to 4: the drawn unit into its element's slot.
    void ToPhase5(const plat::Ref<TutorialHensei>& t) {
        Step(t->tapGestureHensei);
        Step(t->tapGestureUnits);
        Step(t->tapGesturePartyUnit);
        // Counted before the tap, because a test may walk this way more than once and requests of
        // an earlier walk must not end the wait. The result of the wait is ignored, so a walk that
        // sends nothing still goes on once the limit is reached.
        const auto sent = server.RequestsOf<PartyUpReq>().size();
        Step(t->tapGesturePartyUnit);
        RunUntil([&] { return server.RequestsOf<PartyUpReq>().size() > sent; }, 2000);
        AdvanceGameMs(100);
    }
    float MaskX(const plat::Ref<TutorialHensei>& t) const { return t->Mask4->GetTransform()->LocalPosition().x; }
};

TEST_F(TutorialHenseiWalk, TheDrawnUnitGoesIntoTheSlotOfItsElement) {
    struct Case {
        int unitID;
        float maskX;
        int slot;
    };
    // Slots count from 1 and the mask follows them in steps of 220 around the middle: x = (slot -
    // 2) * 220, so slot 1 gives -220, slot 2 gives 0 and slot 3 gives 220.
    for (const Case& c : {Case{201, -220.0f, 1}, Case{202, 0.0f, 2}, Case{203, 220.0f, 3}}) {
        SCOPED_TRACE(c.unitID);
        // Runs before each case because Start puts a serial 16 into the shared unit list and
        // changes the drawn id.
        SamplePlayer();
        auto t = Start(c.unitID);
        ASSERT_TRUE(t);
        Step(t->tapGestureHensei);
        EXPECT_EQ(Page(), "Organization");
        Step(t->tapGestureUnits);
        EXPECT_EQ(Page(), "Party");
        EXPECT_EQ(MaskX(t), c.maskX);
        EXPECT_FLOAT_EQ(t->Mask4->GetTransform()->LocalPosition().y, 334.2f);
        Step(t->tapGesturePartyUnit);
        EXPECT_EQ(Page(), "Party_Unit");
        Step(t->tapGesturePartyUnit);
        // Polled, since the party need not have changed by the time Step returns. For unit 203
        // this looks at index 2.
        EXPECT_TRUE(RunUntil([&] { return Members(*UserManager::CurrentParty())[c.slot - 1] == 16; }));
        EXPECT_EQ(Text(t->Message), "これでキャラクターの変更は完了よ");
        plat::Destroy(t->GetGameObject());
    }
}

TEST_F(TutorialHenseiWalk, TheWalkEquipsTheWeaponAwakensTheFirstSRAndHandsOverToTheTicketPages) {
    // 201 is not an SR, so the first SR stays serial 12, the one the server answers for. An SR
    // drawn here would sit at the front of the list as serial 16 and be picked instead.
    auto t = Start(201);
    ASSERT_TRUE(t);
    ToPhase5(t);
    Step(t->tapGesture);
    EXPECT_EQ(Page(), "Party");
    Step(t->tapGesturePartyUnit);
    EXPECT_EQ(Page(), "Party_Weapon");
    Step(t->tapGesturePartyUnit);
    Step(t->tapGestureWeapon);
    EXPECT_EQ(UserManager::CurrentParty()->Weapon1, UserManager::Weapons[0]->WeaponSN);
    // One request comes from ToPhase5 and one from the weapon tap.
    ASSERT_TRUE(RunUntil([&] { return server.RequestsOf<PartyUpReq>().size() == 2; }));
    const auto parties = server.RequestsOf<PartyUpReq>();
    // The drawn unit went into every party at once, then the weapon into the current one.
    ASSERT_EQ(parties[0]->Parties.size(), 3u);
    for (const auto& p : parties[0]->Parties) EXPECT_EQ(p->Unit1, 16);
    ASSERT_FALSE(parties[1]->Parties.empty());
    EXPECT_EQ(parties[1]->Parties[0]->Weapon1, UserManager::Weapons[0]->WeaponSN);
    Step(t->tapGestureHensei_2);
    EXPECT_EQ(Page(), "Organization");
    EXPECT_EQ(Text(t->Message), "次にキャラクターを強化するとっておきを伝授するわ");
    Step(t->tapGestureUnitList);
    AdvanceGameMs(600);
    EXPECT_EQ(Page(), "Unit");
    EXPECT_EQ(Text(t->Message), "その名も覚醒。チケットを使ってキャラクターを強化することができるわ");
    // Not a Step: that would wait for the home panel to go away, while the check below needs to
    // see it up during the awakening.
    TapOn(t->tapGestureAwakening);
    Frame();
    EXPECT_TRUE(home->Panel->Enabled());
    AdvanceGameMs(3100);
    EXPECT_EQ(Text(t->Message), "さあ、より強い力を手にするのよ");
    EXPECT_TRUE(t->Mask10->ActiveSelf());
    // The flag must not be written before the awakening is confirmed, or a player who leaves here
    // would count as done.
    EXPECT_TRUE(FlagWrites().empty());
    Step(t->tapGestureAwakeningDone);
    // The awakening gets a longer limit than the other waits. The panel has to be down as well, so
    // that the checks below see the finished handover.
    ASSERT_TRUE(RunUntil([&] { return !FlagWrites().empty() && !home->Panel->Enabled(); }, 20000));
    const auto awakened = server.RequestsOf<UnitAwakeningReq>();
    ASSERT_EQ(awakened.size(), 1u);
    EXPECT_EQ(awakened[0]->UnitSN, 12);
    EXPECT_EQ(FlagWrites(), std::vector<std::string>{"HenseiTutorial1 200"});
    EXPECT_TRUE(UserManager::PropertyCheck("HenseiTutorial1"));
    EXPECT_TRUE(Object("Canvas/VelmoraPage/Tutorial_TicketExchange(Clone)"));
}

// The three parts run in one scene and build on each other: home is opened once, unit 204 stays
// the drawn and missing unit, and the weapons cleared in the second part stay cleared. Requests
// and flag writes add up over all of them.
TEST_F(TutorialHenseiWalk, AMissingUnitWeaponOrSRIsLoggedAndItsStepsAreLeftOut) {
    {
        SCOPED_TRACE("no drawn unit");
        // 204 is an SR of element 2 whose two copies are in no party of this slot.
        UserManager::TutorialUnitID = 204;
        OpenHome();
        Unset({"HenseiTutorial1"});
        // Start cannot be used in this part, as it would add the drawn unit that has to be
        // missing.
        std::erase_if(UserManager::Units, [](const auto& u) { return u->UnitID == 204; });
        auto t = Place<TutorialHensei>("Scene/BreltPrefab/Tutorial_Hensei");
        t->Phase1();
        // Taken before the walk, so that the comparison proves the party was left as it was.
        const auto before = Members(*UserManager::CurrentParty());
        ToPhase5(t);
        EXPECT_TRUE(log.Contains("the drawn unit 204 is not held"));
        EXPECT_EQ(Members(*UserManager::CurrentParty()), before);
        Step(t->tapGesture);
        EXPECT_EQ(Page(), "Party");
        plat::Destroy(t->GetGameObject());
    }
    {
        SCOPED_TRACE("no weapon");
        auto t = Place<TutorialHensei>("Scene/BreltPrefab/Tutorial_Hensei");
        t->Phase1();
        ToPhase5(t);
        Step(t->tapGesture);
        Step(t->tapGesturePartyUnit);
        // The weapons go while their list is shown.
        UserManager::Weapons.clear();
        Step(t->tapGesturePartyUnit);
        EXPECT_TRUE(log.Contains("no weapon in the weapon list"));
        EXPECT_TRUE(t->Mask7->ActiveSelf());
        Step(t->tapGestureHensei_2);
        EXPECT_EQ(Page(), "Organization");
        plat::Destroy(t->GetGameObject());
    }
    {
        SCOPED_TRACE("no SR");
        // Both SR ids of the sample have to go, or the walk would find a unit to awaken.
        std::erase_if(UserManager::Units, [](const auto& u) { return u->UnitID == 202 || u->UnitID == 204; });
        auto t = Place<TutorialHensei>("Scene/BreltPrefab/Tutorial_Hensei");
        // Straight to the catalog hint, as after the weapon.
        t->Mask7->SetActive(true);
        // The second part ended its weapon step with Mask7 showing, so that state is set by hand
        // before this phase is entered directly.
        t->Phase9();
        Step(t->tapGestureHensei_2);
        Step(t->tapGestureUnitList);
        // No awakening gesture is tapped in this part: opening the unit list alone has to lead to
        // the flag write and the ticket page.
        ASSERT_TRUE(RunUntil([&] { return !FlagWrites().empty() && !home->Panel->Enabled(); }));
        EXPECT_TRUE(log.Contains("no unit of rarity 5 is held"));
        EXPECT_TRUE(server.RequestsOf<UnitAwakeningReq>().empty());
        EXPECT_EQ(FlagWrites(), std::vector<std::string>{"HenseiTutorial1 200"});
        EXPECT_TRUE(Object("Canvas/VelmoraPage/Tutorial_TicketExchange(Clone)"));
    }
}

}  // namespace
