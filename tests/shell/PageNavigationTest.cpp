/*
 * Checks the page operations of UIManager: the steps they take, their order, and what they leave
 * playing or showing. StartOn puts the scene on a page with one music track and an empty journal,
 * Run carries an operation out, and Journal returns the steps it noted. An operation called on its
 * own page does nothing, so a test has to start from another one. Further tests follow the quest
 * popup across a visit to the party page, the tutorials tied to flags, and server calls that fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "net/HomeRecords.h"
#include "net/QuestRecords.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "tests/support/shell/HomeSceneFixture.h"

namespace {

using Ops = std::function<plat::Task<>(UIManager&)>;

class PageNavigation : public HomeScene {
  protected:
    // The home start is over before the pages are watched, so its page switch does not mix with
    // those of the operations.
    void SetUp() override {
        HomeScene::SetUp();
        OpenHome();
        WatchPages();
        // Every check opens the maintenance popup, which notes "check".
        UserManager::IsMaintenance = true;
    }

    // From that page with that music track playing, and a fresh journal.
    void StartOn(std::string_view page, int track) {
        // Goes straight to the controller, because a page operation would bring its own overlay,
        // music and check.
        ui->Controller->GoToNode(page);
        // Tracks 0 to 3 are silenced first, so that of these the given one alone is playing.
        for (int t : {0, 1, 2, 3}) sound->StopBGM(t);
        sound->PlayBGM(track);
        Journal();
    }

    // A quest-start popup under the home canvas, in the slot the popups set.
    plat::Ref<shellfakes::QuestPopup> OpenQuestPopup(bool redraws) {
        auto object = plat::GameObject::Create("QuestPopup_Trainer", home->_CanvasTransform);
        auto popup = object->AddComponent<shellfakes::QuestPopup>();
        // A popup that redraws gets a DeckChange when it is brought back; one that does not is
        // shown again as it was.
        popup->redraws = redraws;
        // The object is what is shown and hidden, the component is what takes the deck change, so
        // both slots have to belong to the same popup.
        home->QuestPopup = object;
        home->TempQuestPopup = popup;
        return popup;
    }
    bool PopupShown() const { return home->QuestPopup->ActiveSelf(); }
};

// One operation with the journal it has to write. The page it starts from must not be its own, and
// the track decides whether the music entries include a start.
struct PageCase {
    std::string what;
    Ops operation;
    std::string from;
    int track;
    std::vector<std::string> journal;
};

// A stop is noted for a silent track too: coming from track 1, the home music still writes stop 2
// and stop 3.
const std::vector<std::string> kHomeMusic = {"bgm 0", "stop 1", "stop 2", "stop 3"};
const std::vector<std::string> kMenuMusic = {"bgm 1", "stop 0", "stop 2", "stop 3"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The whole journal is compared, so an extra step fails as much as a missing or swapped one. The
// place of the switch differs: Hensei turns the page before PlayerRankBonus, Party after it, and
// UnitCatalog between its two manager calls.
TEST_F(PageNavigation, EachOperationRunsOverlayBeforeStepsSwitchAfterStepsAndOverlayOffInOrder) {
    using V = std::vector<std::string>;
    // Pieces the journals share. Their place and presence differ: House and Other play the sound
    // ahead of the music, Hensei and Gacha after it, and QuestList and TutorialGacha run no check.
    const V on = {"overlay on"}, off = {"overlay off"}, se = {"se SE_007"}, check = {"check"};
    // The music entries depend on the starting track. Other from track 0 writes bgm 1 and then
    // stops 0, 2 and 3; from a menu page with track 1 playing it writes the three stops alone.
    const PageCase cases[] = {
        {"MainMenu", [](UIManager& u) { return u.MainMenu(); }, "Mission", 1,
         Join({on, {"page HomeFooterButton"}, kHomeMusic, se, check, off})},
        {"MainMenu_Area", [](UIManager& u) { return u.MainMenu_Area(); }, "Mission", 1,
         Join({on, {"page MainMenu_Area"}, kHomeMusic, se, check, off})},
        {"BackToEventQuestList runs no check", [](UIManager& u) { return u.BackToEventQuestList(); }, "Mission", 1,
         Join({on, {"page EventQuestList"}, kHomeMusic, se, off})},
        {"Hensei", [](UIManager& u) { return u.Hensei(); }, "Mission", 0,
         Join({on, {"page Organization", "HenseiManager.PlayerRankBonus"}, kMenuMusic, se, check, off})},
        {"UnitCatalog awaits the catalog", [](UIManager& u) { return u.UnitCatalog(); }, "Mission", 0,
         Join({on,
               {"HenseiManager.UnitCatalog", "page Unit", "HenseiManager.PlayerRankBonus"},
               kMenuMusic,
               se,
               check,
               off})},
        {"Party", [](UIManager& u) { return u.Party(UIManager::QuestType::None); }, "Mission", 0,
         Join({on, {"HenseiManager.PlayerRankBonus", "page Party"}, kMenuMusic, se, check, off})},
        {"PartyUnit: no music, sound or check", [](UIManager& u) { return u.PartyUnit(2); }, "Party", 1,
         Join({on, {"HenseiManager.HenseiUnitList.View(2, true)", "page Party_Unit"}, off})},
        {"PartyWeapon: a check only", [](UIManager& u) { return u.PartyWeapon(1); }, "Party", 1,
         Join({on, {"HenseiManager.HenseiWeaponList.View(1, true)", "page Party_Weapon"}, check, off})},
        {"Passive with its tutorial due", [](UIManager& u) { return u.Passive(); }, "Mission", 0,
         Join({on, {"PassiveUIManager.Init", "page Passive"}, kMenuMusic, se, {"TutorialPassive.Start"}, check, off})},
        {"Gacha", [](UIManager& u) { return u.Gacha(); }, "Mission", 0,
         Join({on, {"GachaManager.Init", "page Gacha"}, kMenuMusic, se, check, off})},
        {"TutorialGacha runs no check", [](UIManager& u) { return u.TutorialGacha(); }, "Mission", 0,
         Join({on, {"page TutorialGacha"}, kMenuMusic, se, off})},
        {"House: the sound before the music", [](UIManager& u) { return u.House(); }, "Mission", 0,
         Join({on, {"HouseManager.Init", "page House"}, se, kMenuMusic, check, off})},
        {"Other: the sound before the music", [](UIManager& u) { return u.Other(); }, "Mission", 0,
         Join({on, {"page Other"}, se, kMenuMusic, check, off})},
        {"Other from a menu page keeps track 1 running", [](UIManager& u) { return u.Other(); }, "Organization", 1,
         Join({on, {"page Other"}, se, {"stop 0", "stop 2", "stop 3"}, check, off})},
        {"StoneBuy leaves the music", [](UIManager& u) { return u.StoneBuy(); }, "Mission", 0,
         Join({on, {"StoneManager.Init", "page StoneBuy"}, se, check, off})},
        {"QuestList runs no check", [](UIManager& u) { return u.QuestList(); }, "Mission", 0,
         Join({on, {"page QuestList"}, se, off})},
        {"EventList", [](UIManager& u) { return u.EventList(); }, "Mission", 0,
         Join({on, {"EventManager.Init", "page EventList"}, se, check, off})},
        {"EventQuestList", [](UIManager& u) { return u.EventQuestList(3); }, "Mission", 0,
         Join({on, {"EventManager.QuestList.Init(3)", "page EventQuestList"}, se, check, off})},
        {"Mission", [](UIManager& u) { return u.Mission(); }, "Ranking", 0,
         Join({on, {"page Mission"}, se, check, off})},
        {"Ranking plays no sound", [](UIManager& u) { return u.Ranking(); }, "Mission", 0,
         Join({on, {"RankingManager.Init", "page Ranking"}, check, off})},
    };
    for (const auto& c : cases) {
        StartOn(c.from, c.track);
        Run(c.operation(*ui));
        EXPECT_EQ(Journal(), c.journal) << c.what;
        EXPECT_FALSE(OverlayShown()) << c.what;

        // Not even the overlay may show here, so the page has to be compared before the first
        // step.
        Run(c.operation(*ui));
        EXPECT_EQ(Journal(), std::vector<std::string>{}) << c.what << ": again on its own page, nothing at all";
    }
    // Both operations ran twice but logged once, as the repeat ended before its log line.
    EXPECT_EQ(Log().Count("BackToEventQuestList"), 1);
    EXPECT_EQ(Log().Count("MainMenu_Area"), 1);
    EXPECT_EQ(server.RequestsOf<DailyQuestGetReq>().size(), 2u) << "the home start and EventList";
}

TEST_F(PageNavigation, MovingBetweenMenuPagesLeavesMusicTrackOneRunningWithoutARestart) {
    StartOn("Mission", 0);
    Run(ui->Hensei());
    // Counted after Hensei has started track 1, so a restart by Gacha or Other would raise the
    // number.
    const auto plays = Plays(sound->BGMsource[1]);
    Run(ui->Gacha());
    Run(ui->Other());
    EXPECT_TRUE(sound->BGMsource[1]->IsPlaying());
    EXPECT_EQ(Plays(sound->BGMsource[1]), plays);
}

TEST_F(PageNavigation, TheQuestPopupComesBackFromThePartyPageOnlyWhenAQuestPopupOpenedIt) {
    auto popup = OpenQuestPopup(true);
    StartOn("MainMenu_Area", 0);
    // Normal marks the visit as coming from a quest popup. It is this mark, IsQuestPopup, that
    // decides whether MainMenu_Area brings the popup back.
    Run(ui->Party(UIManager::QuestType::Normal));
    EXPECT_TRUE(home->IsQuestPopup);
    EXPECT_TRUE(PopupShown()) << "the party page does not hide the popup itself";

    Journal();
    Run(ui->MainMenu_Area());
    // The selected slot is the second: DeckChange gets its 0-based 1, before the switch.
    const auto journal = Journal();
    // Covers the two index reads below; entry 0 is the raising of the overlay.
    ASSERT_GE(journal.size(), 3u);
    EXPECT_EQ(journal[1], "QuestPopup.DeckChange(1)");
    EXPECT_EQ(journal[2], "page MainMenu_Area");
    EXPECT_TRUE(PopupShown());
    EXPECT_TRUE(home->IsQuestPopup);

    // None clears the mark, so the same way back now hides the popup, but its object is kept.
    Run(ui->Party(UIManager::QuestType::None));
    EXPECT_FALSE(home->IsQuestPopup);
    Journal();
    Run(ui->MainMenu_Area());
    EXPECT_FALSE(PopupShown()) << "hidden, not brought back";
    for (const auto& entry : Journal()) EXPECT_EQ(entry.find("QuestPopup"), std::string::npos) << entry;
    EXPECT_TRUE(home->QuestPopup) << "hidden objects stay";
}

TEST_F(PageNavigation, ADailyPopupIsShownAgainWithoutARedrawAndTheStoneShopKeepsItsFlag) {
    // This popup does not redraw, so its return must leave no DeckChange entry.
    OpenQuestPopup(false);
    StartOn("EventQuestList", 0);
    Run(ui->Party(UIManager::QuestType::Daily));
    // The shop hides the popup but leaves the mark standing, so the way back to the event quest
    // list can still bring it up.
    Run(ui->StoneBuy());
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(home->IsQuestPopup) << "StoneBuy keeps the flag";
    Run(ui->BackToEventQuestList());
    EXPECT_TRUE(PopupShown());

    // The other way back, through MainMenu_Area, has to bring the daily popup up as well.
    Run(ui->Party(UIManager::QuestType::Daily));
    Journal();
    Run(ui->MainMenu_Area());
    EXPECT_TRUE(PopupShown());
    for (const auto& entry : Journal()) EXPECT_EQ(entry.find("DeckChange"), std::string::npos) << entry;

    // MainMenu ends the visit: the popup is hidden and the mark is cleared, unlike in the shop.
    Run(ui->MainMenu());
    EXPECT_FALSE(PopupShown());
    EXPECT_FALSE(home->IsQuestPopup);
}

TEST_F(PageNavigation, ThePartyPageShowsOneBackButtonByWhereItWasEnteredFrom) {
    struct Case {
        UIManager::QuestType type;
        bool quest, top, event, flag;
    };
    // quest, top and event are the three back buttons, one of them shown in each case, and flag is
    // the IsQuestPopup mark. The value 7 is treated like None: the top button and no mark.
    const Case cases[] = {
        {UIManager::QuestType::Normal, true, false, false, true},
        {UIManager::QuestType::Daily, false, false, true, true},
        {UIManager::QuestType::None, false, true, false, false},
        {static_cast<UIManager::QuestType>(7), false, true, false, false},
    };
    for (const auto& c : cases) {
        // Leaves the party page between the cases; a second Party call from there would do nothing
        // and show the buttons of the case before.
        StartOn("Mission", 0);
        Run(ui->Party(c.type));
        const int type = static_cast<int>(c.type);
        EXPECT_EQ(home->QuestToHenseiButton->GetGameObject()->ActiveSelf(), c.quest) << type;
        EXPECT_EQ(home->TopToHenseiButton->GetGameObject()->ActiveSelf(), c.top) << type;
        EXPECT_EQ(home->EventToHenseiButton->GetGameObject()->ActiveSelf(), c.event) << type;
        EXPECT_EQ(home->IsQuestPopup, c.flag) << type;
    }
}

TEST_F(PageNavigation, EveryPresentPopUpOpensAFurtherBoxAndLogsTheClocks) {
    PresentBoxGetRes res;
    // Two records, so that the box's Init gets a count of 2.
    res.Presents = RecordList<PresentBoxData>{std::make_shared<PresentBoxData>(), std::make_shared<PresentBoxData>()};
    server.On<PresentBoxGetReq>().Reply(0, res);
    StartOn("HomeFooterButton", 0);
    // The present box is not a page, so the second call is not held back as a repeat: it goes
    // through every step again and places another box.
    for (int call = 1; call <= 2; ++call) {
        Run(ui->PresentPopUp());
        EXPECT_EQ(Journal(), (std::vector<std::string>{"overlay on", "PresentManager.Init(2)", "se SE_007", "check",
                                                       "overlay off"}))
            << "call " << call;
    }
    // Counted by clone name among the children of home, where the first box still is when the
    // second arrives.
    int boxes = 0;
    for (int i = 0; i < home->GetTransform()->ChildCount(); ++i)
        boxes += home->GetTransform()->GetChild(i)->Name() == "PresentBox(Clone)";
    EXPECT_EQ(boxes, 2);
    // The clock's value is not known beforehand, so these lines are matched by level and
    // beginning, one for each call.
    int nowLines = 0;
    for (const auto& line : Log().All())
        nowLines += line.level == plat::log::Level::Info && line.message.starts_with("GameTime.Now : ");
    EXPECT_EQ(nowLines, 2);
    EXPECT_TRUE(Log().Contains(plat::log::Level::Info, "GameTime.ServetTime : " + clock->serverTime.ToString()));
}

TEST_F(PageNavigation, AServerCallWithoutAnAnswerOpensNothingKeepsTheListsAndLowersTheOverlay) {
    // A copy taken beforehand, so that a failed refresh that emptied or replaced the list would
    // show.
    const auto lists = UserManager::DailyQuest;
    server.On<DailyQuestGetReq>().Reply(99);
    server.On<PresentBoxGetReq>().Reply(99);
    StartOn("Mission", 0);
    Run(ui->EventList());
    Run(ui->PresentPopUp());
    EXPECT_EQ(Page(), "Mission") << "the refresh that failed stays where the player is";
    EXPECT_EQ(UserManager::DailyQuest, lists);
    EXPECT_FALSE(OverlayShown());
    // Just the overlay going up and down is allowed: no manager may be set up, no page switched
    // and no sound played once the call has failed.
    for (const auto& entry : Journal())
        EXPECT_TRUE(entry == "overlay on" || entry == "overlay off") << entry << " happened";
}

TEST_F(PageNavigation, ARejectedTokenInsideAPageOperationLeavesTheSignInAgainOverlayShown) {
    // Code -1043 is handled apart from a failure such as 99: the overlay is not lowered at the end
    // but stays up with its AuthError part, and the page does not change.
    server.On<DailyQuestGetReq>().Reply(-1043);
    StartOn("Mission", 0);
    Run(ui->EventList());
    EXPECT_TRUE(loading->IsAuth());
    EXPECT_TRUE(OverlayShown());
    EXPECT_TRUE(loading->AuthError->ActiveSelf());
    EXPECT_EQ(Page(), "Mission");
}

TEST_F(PageNavigation, HenseiToQuestChangesNothingAndAMissingNeighbourIsLoggedAndSkipped) {
    StartOn("Mission", 0);
    // A plain call and not a task, so the journal can be read right away.
    ui->HenseiToQuest();
    EXPECT_EQ(Journal(), std::vector<std::string>{});
    // With the ranking manager taken out, its Init entry is the one step lost: the page still
    // switches, the check still runs and the overlay still comes down.
    Neighbour<IRankingManager>::Unregister(Neighbour<IRankingManager>::Find());
    Run(ui->Ranking());
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "RankingManager is nothing"));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"overlay on", "page Ranking", "check", "overlay off"}));
}

}  // namespace

namespace {

TEST_F(PageNavigation, ThePageTutorialsStartOnlyWhileTheirFlagIsNotSetAboveOne) {
    struct Case {
        std::string what;
        Ops operation;
        std::string flag;
        std::string started;
    };
    const Case cases[] = {
        {"MainMenu: the present tutorial", [](UIManager& u) { return u.MainMenu(); }, "TutorialPresent1",
         "TutorialPresent.Phase1"},
        {"Passive: the passive tutorial", [](UIManager& u) { return u.Passive(); }, "TutorialPassive1",
         "TutorialPassive.Start"},
        {"House: the inn tutorial", [](UIManager& u) { return u.House(); }, "TutorialHouse1", "TutorialHouse.Start"},
    };
    for (const auto& c : cases) {
        // The limit lies between 1 and 2: at 0 and 1 the tutorial starts, at 2 and 200 it does
        // not.
        for (const int value : {0, 1, 2, 200}) {
            UserManager::PropertyUp(c.flag, value);
            // Back to Mission for every value, because a repeat on the operation's own page would
            // start nothing and look like a finished tutorial.
            StartOn("Mission", 0);
            Run(c.operation(*ui));
            const auto journal = Journal();
            const bool started = std::find(journal.begin(), journal.end(), c.started) != journal.end();
            EXPECT_EQ(started, value <= 1) << c.what << " at " << value;
        }
    }
    // The present tutorial also waits for the inn's.
    UserManager::PropertyUp("TutorialPresent1", 0);
    // The loop left the inn flag at 200, and with the present flag at 0 the present tutorial would
    // now start. Erasing the inn flag is what holds it back.
    UserManager::PlayerProperty.erase("TutorialHouse1");
    StartOn("Mission", 0);
    Run(ui->MainMenu());
    const auto journal = Journal();
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "TutorialPresent.Phase1"), journal.end());
}

TEST_F(PageNavigation, TheEventListReplacesBothDailyListsWithTheAnswer) {
    // Both lists are emptied first, so whatever they hold afterwards came with this answer. Its
    // two quests have to arrive in the answer's order.
    UserManager::DailyQuest.clear();
    UserManager::DailyCategory.clear();
    server.On<DailyQuestGetReq>().Reply(0, Daily({{8, true, false}, {9, false, false}}));
    StartOn("Mission", 0);
    Run(ui->EventList());
    ASSERT_EQ(UserManager::DailyQuest.size(), 2u);
    EXPECT_EQ(UserManager::DailyQuest[0]->QuestID, 8);
    EXPECT_EQ(UserManager::DailyQuest[1]->QuestID, 9);
    ASSERT_EQ(UserManager::DailyCategory.size(), 1u);
    EXPECT_EQ(UserManager::DailyCategory[0]->RemainCount, 3);
}

TEST_F(PageNavigation, Gacha1LoadsTheGachaSceneOnTopWithoutOverlayOrSound) {
    // The scene needs a builder before it can be loaded here.
    plat::SceneManager::Register("Gacha", [](plat::Scene) { plat::GameObject::Create("GachaRoot"); });
    StartOn("Mission", 0);
    // There is no task to wait for, so the test polls for the scene. Home has to stay loaded
    // beneath it, still on the page it was on.
    ui->Gacha1();
    ASSERT_TRUE(RunUntil([] { return plat::SceneManager::GetSceneByName("Gacha").IsLoaded(); }));
    EXPECT_TRUE(plat::SceneManager::GetSceneByName("Home").IsLoaded());
    EXPECT_EQ(Journal(), std::vector<std::string>{});
    EXPECT_EQ(Page(), "Mission");
}

}  // namespace
