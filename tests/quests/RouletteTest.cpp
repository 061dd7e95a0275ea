/*
 * Spins a roulette wheel frame by frame from its overlay template to its end, and checks layout,
 * motion, resting angle and what its owner is told. The fixture registers the templates, icon
 * sprites and item rows, then installs a scripted random source, so a test must push a factor
 * before the wheel spins. Place() instantiates the overlay and hands out the controller;
 * SetRoulette() starts a task that is left running while the test advances frames. A run ends
 * either by itself for coins or through the close button of an award popup, and in both cases the
 * owner is signalled and the overlay destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/master/ClientItemData.h"
#include "data/master/ConstData.h"
#include "platform/assets/Content.h"
#include "platform/assets/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/random/Random.h"
#include "platform/random/ScriptedRandom.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "quests/RouletteController.h"
#include "tests/support/ManagerFixture.h"
#include "tests/support/MasterFixture.h"

namespace {

using J = nlohmann::ordered_json;

// The result screen's side of the roulette.
struct Owner final : IRouletteOwner {
    // A counter and not a flag, so a test can tell one coin count-up from none or from a repeated
    // one.
    int moneyUps = 0;
    bool IsDropEff = false;
    void AddMoneyUp() override { ++moneyUps; }
    void SetDropEff() override { IsDropEff = true; }
};

class RouletteTest : public ManagerFixture {
  protected:
    void SetUp() override {
        ManagerFixture::SetUp();
        // Registration has to come before Place(), which loads the overlay by its template key.
        RouletteController::RegisterTemplates();
        plat::EventSystem::CreateDefault();
        // The sprite names match the Thumbnail values of the item rows below, so an award's icon
        // can be found in the atlas.
        plat::assets::Content::Instance().AddAtlasSprites(std::string(ConstData::ItemIconAtlas),
                                                          {"Item_A", "Item_B", "Item_C", "Item_Coin"});
        LoadRows<ClientItemData>({Item(1, "薬草", "Item_A"), Item(2, "鉱石", "Item_B"), Item(3, "羽根", "Item_C"),
                                  Item(210002, "コイン", "Item_Coin")});
        // The fixture keeps its own share of the source it installs, so tests can push factors
        // into it and later ask whether any are left.
        random = std::make_shared<plat::ScriptedRandom>();
        plat::Random::SetSource(random);
    }
    void TearDown() override {
        ClientItemData::Unload();
        // The source is set through a static call and would otherwise outlast this fixture.
        plat::Random::SetSource(nullptr);
        ManagerFixture::TearDown();
    }
    static J Item(int id, const char* name, const char* thumbnail) {
        return J{{"ItemID", id}, {"Name", name}, {"ObjectType", 1}, {"Thumbnail", thumbnail}};
    }
    // Only ItemID is filled in; the other fields of a drop row keep their defaults. The order of
    // ids is the order of the sectors, and duplicates are kept.
    static std::vector<ClientStageDropItemData::Data> Candidates(const std::vector<int>& ids) {
        std::vector<ClientStageDropItemData::Data> rows;
        for (int id : ids) rows.push_back({.ItemID = id});
        return rows;
    }
    // The controller sits on the overlay's third child, so a change in the template's child order
    // breaks this lookup. The overlay is kept in the fixture because the tests check that it is
    // gone once the run has ended.
    plat::Ref<RouletteController> Place() {
        overlay = plat::Instantiate(*plat::assets::Resources::Load<plat::Template>(RouletteController::kOverlay));
        return overlay->GetTransform()->GetChild(2)->GetGameObject()->GetComponent<RouletteController>();
    }
    // Brings an angle into the range from 0 up to 360. fmod keeps the sign of its input, so -540
    // first gives -180; adding 360 and taking fmod again gives 180.
    static float Wrapped(float degrees) { return std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f); }
    static float Angle(const plat::Ref<plat::Transform>& t) { return t->LocalEulerAngles().z; }

    std::shared_ptr<plat::ScriptedRandom> random;
    plat::Ref<plat::GameObject> overlay;
    Owner owner;
};

TEST_F(RouletteTest, TheWheelLaysOutItsSectorsSpinsAndSettlesOnTheFirstMatchingSector) {
    // Index is the sector the wheel must rest on. Award 2 stands at positions 1 and 3 of the
    // second wheel, and the first of them wins. Award 9 is on no sector, which gives -1 and still
    // has to end in a defined resting angle.
    const struct {
        std::vector<int> items;
        int award, index;
        float factor;
    } cases[] = {{{1}, 1, 0, 0.92f}, {{1, 2, 3, 2}, 2, 1, 0.98f}, {{1, 2, 3, 1, 2, 3, 1}, 9, -1, 0.92f}};
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.items.size());
        SCOPED_TRACE(n);
        // The owner is shared by the cases; a flag left over from the previous one would make the
        // later check for no early drop fail.
        owner = {};
        random->PushFloat(c.factor);
        const auto roulette = Place();
        EXPECT_EQ(roulette->parentRect->AnchorMin().x, 0.0f) << "the template's stretched frame";
        roulette->SetRoulette(Candidates(c.items), c.award, 2, &owner).Forget();
        Frame();
        // The frame is centred at full size and drawn over the result screen.
        const auto frame = roulette->parentRect;
        EXPECT_EQ(frame->AnchorMin().x, 0.5f);
        EXPECT_EQ(frame->AnchorMin().y, 0.5f);
        EXPECT_EQ(frame->AnchorMax().x, 0.5f);
        EXPECT_EQ(frame->AnchorMax().y, 0.5f);
        EXPECT_EQ(frame->LocalScale().x, 1.0f);
        EXPECT_EQ(frame->LocalScale().y, 1.0f);
        EXPECT_EQ(frame->LocalScale().z, 1.0f);
        EXPECT_TRUE(roulette->canvas->OverrideSorting());
        EXPECT_EQ(roulette->canvas->SortingLayerName(), "Popup");
        EXPECT_EQ(roulette->canvas->SortingOrder(), 201);
        const auto sectors = roulette->imageParentTransform;
        ASSERT_EQ(sectors->ChildCount(), n);
        for (int i = 0; i < n; ++i) {
            const auto sector = sectors->GetChild(i);
            // The fills overlap: with four sectors they are 1, 0.75, 0.5 and 0.25, each a quarter
            // less than the one before it. The icon on a sector's child is turned to the middle of
            // its slice, here 45, 135, 225 and 315 degrees.
            EXPECT_FLOAT_EQ(sector->GetGameObject()->GetComponent<plat::Image>()->FillAmount(),
                            1.0f / n * static_cast<float>(n - i));
            EXPECT_NEAR(Angle(sector->GetChild(0)), (i + 0.5f) * 360.0f / n, 1e-3) << "sector " << i;
        }
        if (n == 1) {
            EXPECT_NEAR(Angle(sectors->GetChild(0)->GetChild(0)), 180.0f, 1e-3);
        }
        // 1500 ms still, then 14 degrees a frame.
        Frame(140);
        // The two checks bracket the pause: after these 140 frames the wheel must still be idle,
        // and within another 20 it must have started.
        EXPECT_FALSE(roulette->isPlaying);
        ASSERT_TRUE(RunUntil([&] { return roulette->isPlaying; }, 20));
        const float before = Angle(roulette->roulette->GetTransform());
        Frame();
        // The difference is wrapped because the angle jumps at a full turn: from 350 to 4 degrees
        // is -346, which wraps to 14.
        EXPECT_NEAR(Wrapped(Angle(roulette->roulette->GetTransform()) - before), 14.0f, 1e-2);
        EXPECT_FALSE(roulette->isStop);
        ASSERT_TRUE(RunUntil([&] { return roulette->isStop; }, 210));
        // The factor pushed for this case has been used up by the time the wheel is told to stop,
        // so nothing carries over to the next case.
        EXPECT_EQ(random->Pending(), 0u);
        ASSERT_TRUE(RunUntil([&] { return !roulette->isPlaying; }, 5000));
        Frame(120);
        // Turning the wheel back by the icon's own angle brings that icon to zero. For index 1 of
        // four this is -135, read as 225. For index -1 of seven it is about 25.7, which brings the
        // last sector's icon, at about 334.3, round to 360.
        EXPECT_NEAR(Angle(roulette->roulette->GetTransform()), Wrapped((-0.5f - c.index) * 360.0f / n), 1e-2);
        // Not a coin: the award's popup, whose close ends the drop.
        plat::Ref<plat::Text> label;
        // The popup does not exist until the wheel has settled, so the path is looked up afresh on
        // each poll and a missing object counts as not yet.
        ASSERT_TRUE(RunUntil([&] {
            auto found = roulette->GetTransform()->Find("RouletteResultPopup(Clone)/Panel/Text");
            label = found ? found->GetGameObject()->GetComponent<plat::Text>() : plat::Ref<plat::Text>();
            return label != nullptr;
        }));
        Frame(60);
        // Award 9 has no item row, so its popup opens with an empty text and the run can still be
        // closed; the error it logs is checked after the loop.
        const std::string name = c.award == 1 ? "薬草 2個" : c.award == 2 ? "鉱石 2個" : "";
        EXPECT_EQ(label->GetText(), name);
        EXPECT_FALSE(owner.IsDropEff);
        const auto closed =
            Click(roulette->GetTransform()->Find("RouletteResultPopup(Clone)/Panel/CloseButton")->GetGameObject());
        EXPECT_TRUE(closed) << closed;
        Frame();
        EXPECT_TRUE(owner.IsDropEff);
        EXPECT_FALSE(overlay);
        EXPECT_EQ(owner.moneyUps, 0);
    }
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "item 9 is not in the item table"));
}

TEST_F(RouletteTest, ACoinAwardCountsUpAndAnEmptyWheelShowsTheAwardAtOnce) {
    random->PushFloat(0.95f);
    const auto roulette = Place();
    roulette->SetRoulette(Candidates({1, 210002}), 210002, 500, &owner, true).Forget();
    // No click is needed here: a coin award calls AddMoneyUp and ends the drop by itself.
    ASSERT_TRUE(RunUntil([&] { return owner.IsDropEff; }, 5000));
    EXPECT_EQ(owner.moneyUps, 1);
    EXPECT_FALSE(overlay);

    owner = {};
    const auto empty = Place();
    // Without candidates there is nothing to spin, so no factor is pushed and one frame is enough
    // to finish. The award 210001 still counts as money although no item row was loaded for it.
    empty->SetRoulette({}, 210001, 100, &owner).Forget();
    Frame();
    EXPECT_TRUE(owner.IsDropEff);
    EXPECT_EQ(owner.moneyUps, 1);
    EXPECT_FALSE(overlay);
}

TEST_F(RouletteTest, TheDailyEntryKeepsItsOwnerApartAndEndsThatScreensDropWait) {
    // One award ends through the popup and the other through the coin count-up, so both ways of
    // ending are tried with the daily owner.
    for (const int award : {1, 210002}) {
        SCOPED_TRACE(award);
        owner = {};
        // The roulette holds a plain pointer to this local, so the iteration waits for the drop to
        // end before the owner goes out of scope.
        Owner daily;
        random->PushFloat(0.92f);
        const auto roulette = Place();
        roulette->SetRoulette(Candidates({1, 210002}), award, 3, &daily, true).Forget();
        Frame();
        EXPECT_TRUE(roulette->isDaily);
        EXPECT_EQ(roulette->resultPopup_Daily, &daily);
        EXPECT_EQ(roulette->resultPopup, nullptr);
        if (award == 1) {
            ASSERT_TRUE(RunUntil(
                [&] {
                    return roulette->GetTransform()->Find("RouletteResultPopup(Clone)/Panel/CloseButton") != nullptr;
                },
                5000));
            Frame(60);
            EXPECT_TRUE(
                Click(roulette->GetTransform()->Find("RouletteResultPopup(Clone)/Panel/CloseButton")->GetGameObject()));
        }
        ASSERT_TRUE(RunUntil([&] { return daily.IsDropEff; }, 5000));
        EXPECT_EQ(daily.moneyUps, award == 210002 ? 1 : 0);
        EXPECT_FALSE(owner.IsDropEff);
        EXPECT_FALSE(overlay);
    }
    // The main entry keeps its owner in the main screen's place.
    const auto main = Place();
    // The owner pointers are set by the call itself, so they are checked without running a frame,
    // and no factor has to be pushed.
    main->SetRoulette(Candidates({1}), 1, 1, &owner).Forget();
    EXPECT_EQ(main->resultPopup, &owner);
    EXPECT_EQ(main->resultPopup_Daily, nullptr);
}

}  // namespace
