/*
 * Follows a draw from the press in a popup to the closing of its presentation: the choice of film
 * and music, the reveal of each result, the two skips, drawing again and closing. Tests that start
 * at a row button take the whole path, where the popup's play button sends GachaPlayReq and the
 * scripted answer supplies the results. The others build a player or a single icon directly to
 * control its input. Replies and random numbers must be in place before the step that uses them,
 * and sounds are counted from a mark taken in the audio log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "data/master/ClientUnitData.h"
#include "foundation/AssetLoader.h"
#include "gacha/GachaOpen.h"
#include "gacha/GachaUnitDetailPopup.h"
#include "tests/gacha/GachaFixture.h"

namespace {

class GachaShow : public GachaPage {
  protected:
    void SetUp() override {
        GachaPage::SetUp();
        // The default answer is a single unit without an item. A test that needs other results
        // replaces it before the play button is pressed.
        server.On<GachaPlayReq>().Reply(0, Answer({{501, 203}}));
    }
    // Puts a player on the page without popup or request, so that the test can pass rank and count
    // to Init itself.
    plat::Ref<GachaPlayer> Place() {
        return Await(AssetLoader::Instance()->LoadInstantiate<GachaPlayer>(std::string(GachaPlayer::kTemplate),
                                                                           gacha::PageRoot()));
    }
    // Returns once the play button is pressed, not when the presentation is up; callers wait for
    // that themselves. It returns a value, so it checks with EXPECT and guards the press by hand.
    template <class Popup>
    plat::Ref<Popup> PlayFrom(const plat::Ref<plat::Button>& rowButton) {
        auto popup = Open<Popup>(rowButton);
        EXPECT_TRUE(popup);
        if (popup) Press(popup->PlayButton);
        return popup;
    }
    static int Count(const std::vector<std::string>& clips, const std::string& clip) {
        return static_cast<int>(std::count(clips.begin(), clips.end(), clip));
    }
};

TEST_F(GachaShow, ChoosesItsFilmAndMusicFromTheRankAndTheRandomDraw) {
    // The draws r sit on the edges of the ranges. For rank 2, 50 still gives Gacha_Once_G and 51
    // gives Gacha_Once_NtoG; for rank 3 the film changes at 25, 50 and 75. The ten-draw cases use
    // films of their own, and rank 4 has none.
    struct Case {
        int rank, r, count;
        const char* clip;
        int music;
    } cases[] = {
        {1, 99, 1, "Gacha_Once_N", 0},      {2, 50, 1, "Gacha_Once_G", 0},     {2, 51, 1, "Gacha_Once_NtoG", 1},
        {3, 24, 1, "Gacha_Once_GtoR", 1},   {3, 25, 1, "Gacha_Once_NtoGR", 2}, {3, 49, 1, "Gacha_Once_NtoGR", 2},
        {3, 50, 1, "Gacha_Once_NtoR", 1},   {3, 74, 1, "Gacha_Once_NtoR", 1},  {3, 75, 1, "Gacha_Once_R", 0},
        {3, 75, 10, "Gacha_Tentimes_R", 0}, {2, 0, 10, "Gacha_Tentimes_G", 0}, {4, 10, 1, "", 0},
    };
    OpenGacha();
    const auto d = page->Contents[0]->data;
    // One unit is enough for the ten-draw cases too, because the film follows the count passed to
    // Init and not the length of the lists.
    const auto res = Answer({{501, 203}});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rank) + "/" + std::to_string(c.r) + "/" + std::to_string(c.count));
        auto player = Place();
        // Queued before Init, which is where the film is chosen.
        Rand().PushInt(c.r);
        Run(player->Init(d, *res.UnitList, *res.ResultList, c.count, c.rank));
        EXPECT_EQ(player->clipName, c.clip);
        EXPECT_EQ(player->gachaBgmNo, c.music);
        if (*c.clip) {
            EXPECT_TRUE(player->animation->GetState(c.clip)) << "the template lacks the film";
        }
        // Taken just before Play, so music from earlier cases is not counted.
        const auto mark = plat::AudioLog::Records().size();
        player->Play().Forget();
        Frame();
        const auto clips = Played(sound->GachaBGMsources, mark);
        ASSERT_FALSE(clips.empty());
        // The number is padded to three digits: music 2 is the clip GachaBGM_002.
        EXPECT_EQ(clips.front(), fmt::format("GachaBGM_{:03}", c.music));
        // The next case places a player of its own, so this one must be gone first. The music is
        // stopped separately, as it plays on the sound manager's channels and not on the player.
        plat::Destroy(player->GetGameObject());
        Frame();
        sound->StopGachaBGM2(0);
    }
}

// Ten results: units at 0, 2, 4 (the SSR), 6 and 9, items between. Skip-all is pressed in the pause after the
// third reveal.
TEST_F(GachaShow, SkipAllLeavesNoPausesFlipsItemsAtOnceAndLetsUnitsPlayWithTheirOwnSkip) {
    const std::vector<Draw> draws = {{601, 203},
                                     {602, 203, 100001, 1},
                                     {603, 202},
                                     {604, 203, 100001, 1},
                                     {605, 201},
                                     {606, 203, 100001, 1},
                                     {607, 203},
                                     {608, 203, 100001, 1},
                                     {609, 203, 100001, 1},
                                     {610, 202}};
    server.On<GachaPlayReq>().Reply(0, Answer(draws));
    OpenGacha();
    Rand().PushInt(0);
    PlayFrom<GachaStonePopup>(page->Contents[0]->TenButton);
    // Waiting for the tenth icon makes the indexes 0 to 9 valid in the observer below.
    ASSERT_TRUE(RunUntil([&] { return Presentation() && Presentation()->ResultIconList.size() == 10; }));
    auto player = Presentation();
    const auto mark = plat::AudioLog::Records().size();
    std::map<int, std::int64_t> revealedAt;  // first frame with the unit face up
    std::map<int, float> firstScale;
    std::map<int, bool> skipShown;
    bool pressed = false, allSkipAfterPress = false, detailEarly = false;
    const auto now = [] { return static_cast<std::int64_t>(plat::Time::RealtimeSinceStartup() * 1000); };
    // The condition is also the observer: on each check it notes faces that have just appeared,
    // presses skip-all once at the right moment, and ends the wait when Close is unlocked.
    ASSERT_TRUE(RunUntil(
        [&] {
            const auto& icons = player->ResultIconList;
            for (int i = 0; i < 10; ++i) {
                auto face = icons[i]->UnitIcon;
                // Only the first sighting is kept. A scale below 1 then means that the flip is
                // still running, exactly 1 that the face was put up at once.
                if (face->GetGameObject()->ActiveSelf() && !firstScale.count(i)) {
                    firstScale[i] = face->LocalScale().x;
                    revealedAt[i] = now();
                }
                // Result i is being revealed while the face before it is up and its own is not.
                // Skip must be seen in that span, since it may be hidden again afterwards.
                const bool revealing = !firstScale.count(i) && (i == 0 || firstScale.count(i - 1));
                if (revealing && player->Skip->GetGameObject()->ActiveSelf()) skipShown[i] = true;
            }
            if (pressed && player->AllSkip->GetGameObject()->ActiveSelf()) allSkipAfterPress = true;
            // Icon 2 at full scale means that its flip is over, so the press falls into the pause
            // and not into a running reveal.
            if (!pressed && firstScale.count(2) && icons[2]->UnitIcon->LocalScale().x >= 1 &&
                player->AllSkip->GetGameObject()->ActiveSelf()) {
                // A detail tap before the end does nothing.
                icons[0]->ViewDetail();
                detailEarly = detailEarly || plat::GameObject::Find("HomeManager/Character_Detail_Gacha_Popup(Clone)");
                Press(player->AllSkip);
                pressed = true;
            }
            return player->Close->Interactable();
        },
        200'000));
    ASSERT_TRUE(pressed);
    EXPECT_FALSE(allSkipAfterPress);
    EXPECT_FALSE(detailEarly);
    // Indexes 3, 5, 7 and 8 are the items after the press; item 1 was revealed before it and
    // serves as the contrast.
    for (int item : {3, 5, 7, 8}) EXPECT_EQ(firstScale[item], 1.0f) << "item " << item << " was not flipped at once";
    EXPECT_LT(firstScale[1], 1.0f) << "the item before the press flips with its animation";
    for (int unit : {4, 6, 9}) EXPECT_TRUE(skipShown[unit]) << "unit " << unit << " played without its skip";
    // Two items in a row with no pause between them; before the press a pause and the flip lay between reveals.
    EXPECT_LT(revealedAt[8] - revealedAt[7], 100);
    EXPECT_GE(revealedAt[1] - revealedAt[0], 300);
    // Every flip but the skipped items' sounds; the SSR plays music 4, the others 3.
    EXPECT_EQ(Count(Played(sound->SEsources, mark), "SE_016"), 6);
    // Of the ten results, four skipped items make no flip sound, which leaves the 6 above. Music
    // comes only from the five units: one SSR and four others.
    const auto music = Played(sound->GachaBGMsources, mark);
    EXPECT_EQ(Count(music, "GachaBGM_004"), 1);
    EXPECT_EQ(Count(music, "GachaBGM_003"), 4);

    // After the end the icon opens the unit's level-1 details.
    player->ResultIconList[4]->ViewDetail();
    // This popup hangs under HomeManager and not under the page, so Open() would not find it.
    const std::string detail = "HomeManager/Character_Detail_Gacha_Popup(Clone)";
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(plat::GameObject::Find(detail)); }));
    auto popup = plat::GameObject::Find(detail)->GetComponent<GachaUnitDetailPopup>();
    AdvanceGameMs(300);
    const std::pair<plat::Ref<plat::Text>, const char*> texts[] = {
        {popup->NameText, "リオ"},       {popup->LevelText, "1"},        {popup->AwakeText, "0"},
        {popup->HpText, "1000"},         {popup->AttackText, "100"},     {popup->SpeedText, "2"},
        {popup->RecoverText, "30%/5秒"}, {popup->SkillNameText, "一閃"}, {popup->SkillCostText, "3"}};
    for (const auto& [text, expected] : texts) EXPECT_EQ(text->GetText(), expected);
    EXPECT_EQ(party::SpriteName(popup->UnitImage), "Standing_101");
}

TEST_F(GachaShow, SkipEndsTheRunningRevealEffectAtOnce) {
    // Unit 201 brings the long GachaSSR effect, which leaves time to press Skip while it is
    // running.
    server.On<GachaPlayReq>().Reply(0, Answer({{501, 201}}));
    OpenGacha();
    PlayFrom<GachaStonePopup>(page->Contents[0]->OneButton);
    // Skip becomes visible with the effect, so the effect object can be looked up straight after
    // this wait.
    ASSERT_TRUE(RunUntil([&] { return Presentation() && Presentation()->Skip->GetGameObject()->ActiveSelf(); }));
    auto player = Presentation();
    auto effect = plat::GameObject::Find("Canvas/VelmoraPage/Gacha_Root(Clone)/GachaSSR(Clone)");
    ASSERT_TRUE(effect);
    const auto pressedAt = plat::Time::RealtimeSinceStartup();
    Press(player->Skip);
    EXPECT_FALSE(player->Skip->GetGameObject()->ActiveSelf());
    // The effect is polled every 100 ms, then 200 ms and the 0.3 s flip: far less than the effect's 2 s.
    ASSERT_TRUE(RunUntil([&] { return player->ResultIconList[0]->UnitIcon->LocalScale().x >= 1; }));
    // The steps add up to 0.1 + 0.2 + 0.3 = 0.6 s, so the limit leaves 0.2 s for frames and stays
    // clear of the full 2 s.
    EXPECT_LT(plat::Time::RealtimeSinceStartup() - pressedAt, 0.8f);
    EXPECT_FALSE(effect);
}

TEST_F(GachaShow, CloseAsksForTheFreeDrawsAgainAndTakesThePresentationAway) {
    OpenGacha();
    PlayFrom<GachaStonePopup>(page->Contents[0]->OneButton);
    RevealAll();
    // Opening the page has already sent a check, so the count is taken here and only the increase
    // is tested.
    const auto checks = server.RequestsOf<GachaCheckReq>().size();
    // Changed before the press, so that a free face on the row proves that the new answer was used
    // and not the old counters.
    Free({{1, 1}});
    Press(Presentation()->Close);
    ASSERT_TRUE(RunUntil([&] { return !Presentation(); }));
    EXPECT_EQ(server.RequestsOf<GachaCheckReq>().size(), checks + 1);
    EXPECT_EQ(party::SpriteName(page->Contents[0]->OneImage), "Gacha_Button_Single_Free");
}

TEST_F(GachaShow, DrawAgainAfterAFreeDrawOffersAStoneDrawOfTheSameCount) {
    // Setting 2 is the ten draw of gacha 1, with one free draw left.
    Free({{2, 1}});
    OpenGacha();
    PlayFrom<GachaFreePopup>(page->Contents[0]->TenButton);
    RevealAll();
    Press(Presentation()->Retry);
    const std::string stone = "Canvas/VelmoraPage/GachaStonePopup(Clone)";
    ASSERT_TRUE(RunUntil([&] { return Under<GachaStonePopup>(stone) && !home->Panel->Enabled(); }));
    // The default answer holds only one unit, so the 10 in the text must come from the draw that
    // was made, not from the number of results. The price is gacha 1's 1500.
    EXPECT_EQ(Under<GachaStonePopup>(stone)->GachaText1->GetText(), "神界羽を1500個消費して10回引きますか？");
}

TEST_F(GachaShow, UnitOfARarityWithoutAnEffectFlipsItsFaceAndTheRevealGoesOn) {
    LoadRows<ClientUnitData>({J{{"UnitID", 299},
                                {"Name", "ナゾ"},
                                {"Rarerity", 9},
                                {"Element", 1},
                                {"Thumbnail", "UnitIcon_101"},
                                {"Standing", "Standing_101"}}});
    auto icon = Await(AssetLoader::Instance()->LoadInstantiate<GachaResultIconData>(
        std::string(GachaPlayer::kIconTemplate), plat::Ref<plat::Transform>()));
    // The icon is used alone, without a player, so nothing but its own reveal can add sounds or
    // log lines.
    Run(icon->Init(299, 0, 0, false));
    const auto mark = plat::AudioLog::Records().size();
    // No skip button is passed, so the reveal must do without one. That the call finishes shows
    // that a player waiting on it would go on to the next result.
    Run(icon->CheckItemPlay(plat::Ref<plat::Button>(), false));
    EXPECT_TRUE(icon->UnitIcon->GetGameObject()->ActiveSelf());
    EXPECT_EQ(icon->UnitIcon->LocalScale().x, 1.0f);
    // The rarity icon stays at scale 0: without an effect only the face is turned up, with its
    // flip sound and no music.
    EXPECT_EQ(icon->RarerityIcon->LocalScale().x, 0.0f);
    EXPECT_EQ(Count(Played(sound->SEsources, mark), "SE_016"), 1);
    EXPECT_TRUE(Played(sound->GachaBGMsources, mark).empty());
    EXPECT_TRUE(Log().Contains("no reveal effect for rarity 9"));
}

}  // namespace
