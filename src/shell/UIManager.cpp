/*
 * Moves the player between the pages of the home scene. A page operation usually supplies two
 * steps and returns the task of ChangePage, which runs the first step, switches the page graph to
 * the node and runs the second, all under the loading overlay; a first step that yields false
 * cancels the switch. Feature managers are reached through their neighbour interfaces.
 * HomeManager's IsQuestPopup is the state the operations share: it says whether the hidden quest
 * popup is to come back on the way back to the quests.
 */
#include "shell/UIManager.h"

#include <fmt/format.h>

#include <exception>
#include <utility>

#include "data/player/PartyData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/Loading.h"
#include "foundation/ScopeGuard.h"
#include "net/GameTime.h"
#include "net/HomeService.h"
#include "net/OrFailed.h"
#include "platform/core/SceneManager.h"
#include "platform/log/Log.h"
#include "shell/HomeManager.h"
#include "shell/HomeSteps.h"
#include "shell/InstanceNeighbours.h"
#include "shell/PageNeighbours.h"

namespace {

using Steps = std::function<plat::Task<bool>()>;

// Yields true because false as a first step would cancel the page change.
plat::Task<bool> Nothing() {
    co_return true;
}

// Runs plain steps (no await) as one column.
template <class F>
Steps Do(F f) {
    // The function is copied into the step, since the step runs after Do has returned. Such a step
    // cannot cancel the page change.
    return [f]() -> plat::Task<bool> {
        f();
        co_return true;
    };
}

// Empty while no HomeManager exists, so callers test it before use.
plat::Ref<HomeManager> Home() {
    return HomeManager::Instance();
}

// Deactivates the quest popup's object (it stays); with clear, it is not to come back either.
void HideQuestPopup(bool clear) {
    auto home = Home();
    if (!home) return;
    if (home->QuestPopup) home->QuestPopup->SetActive(false);
    if (clear) home->IsQuestPopup = false;
}

void ShowQuestPopup() {
    auto home = Home();
    if (home && home->QuestPopup) home->QuestPopup->SetActive(true);
}

bool IsQuestPopup() {
    auto home = Home();
    return home && home->IsQuestPopup;
}

// Without a registered manager, Find logs the missing name and the texts stay as they are.
void PlayerRankBonus() {
    if (auto* hensei = Neighbour<IHenseiManager>::Find()) hensei->PlayerRankBonus();
}

// Missing buttons are passed over. If the button to be shown is itself missing, the others are all
// deactivated.
void ShowOnly(const plat::Ref<plat::Button>& shown, std::initializer_list<plat::Ref<plat::Button>> all) {
    for (const auto& button : all)
        if (button) button->GetGameObject()->SetActive(button == shown);
}

// The area page brings back the trainer or boss popup with the current party's deck; another kind is
// shown as it stands.
plat::Task<bool> BackToAreaWithPopup() {
    plat::log::Info("MainMenu_Area");
    // Hides the popup while its deck is being redrawn but keeps the flag, which the next line
    // reads.
    HideQuestPopup(false);
    // With no popup to bring back the page still changes, hence true.
    if (!IsQuestPopup()) co_return true;
    // Needs no test of its own: IsQuestPopup was true, which it can only be while HomeManager
    // exists.
    auto home = Home();
    if (auto popup = NeighbourRef<IQuestPopup>::On(home->QuestPopup); popup && popup->IsDeckRedrawnOnReturn()) {
        // A selected slot outside the parties redraws nothing; the popup still comes back.
        try {
            // DeckChange is given a number one below SlotNo: slot 1 goes in as 0, slot 3 as 2.
            const int slot = UserManager::CurrentParty()->SlotNo - 1;
            auto redraw = popup->DeckChange(slot);
            co_await redraw;
        } catch (const std::exception& e) {
            plat::log::Error(std::string("MainMenu_Area: the quest popup's deck was not redrawn") + HomeSteps::Why(e));
        }
    }
    ShowQuestPopup();
    co_return true;
}

void PresentTutorial() {
    // Due in the span between the two flags: the house tutorial is done and the present tutorial
    // is not.
    if (!UserManager::PropertyCheck("TutorialHouse1") || UserManager::PropertyCheck("TutorialPresent1")) return;
    HomeSteps::StartTutorial<ITutorialPresent>(HomeManager::kTutorialPresent, [](ITutorialPresent& t) { t.Phase1(); });
}

// Places the tutorial while its flag is not yet set. Unlike the present tutorial, no phase is
// started from here.
void SelfStartingTutorial(const char* flag, std::string_view path) {
    if (!UserManager::PropertyCheck(flag)) HomeSteps::PlaceUnderVelmoraPage(path);
}

}  // namespace

// Wraps VersionPopUp so that a second step can end with it. The true says nothing about what was
// found.
plat::Task<bool> UIManager::Check() {
    auto check = VersionPopUp(false);
    co_await check;
    co_return true;
}

// The steps are taken by value so that they live in this coroutine's frame. A step written as a
// capturing lambda reads its captures from there while it is suspended; a reference to the
// caller's copy would dangle once the operation has returned its task.
plat::Task<> UIManager::ChangePage(std::string node, Steps before, Steps after, std::string logLine) {
    if (!Controller) {
        plat::log::Error(fmt::format("UIManager: no page graph for the page \"{}\"", node));
        co_return;
    }
    // Asking for the page already shown does nothing at all: no overlay, no reload, no sound and
    // no check. Tapping the gacha button on the gacha page therefore does not run the manager's
    // Init again.
    if (Controller->ActiveNodeName() == node) co_return;
    if (!logLine.empty()) plat::log::Info(logLine);
    // Set up before the overlay goes on, so the overlay goes off however this ends: after the
    // second step, after a cancelled first step or through an exception.
    ScopeGuard overlay([] {
        if (auto loading = Loading::Instance()) loading->Off();
    });
    if (auto loading = Loading::Instance()) loading->On(false);
    auto prepare = before();
    // On false the graph is untouched and the second step does not run, so the player stays on the
    // old page.
    if (!co_await prepare) co_return;
    // Switches after the preparation, so the new page appears with its content already rebuilt.
    Controller->GoToNode(node);
    auto finish = after();
    co_await finish;
}

// Clears the popup's flag as well, since going to the top page ends the way back to a quest. The
// badges are brought up to date on arrival, and the check comes last, after the present tutorial.
plat::Task<> UIManager::MainMenu() {
    return ChangePage(std::string(kHomeFooterButton), Do([] { HideQuestPopup(true); }), [this]() -> plat::Task<bool> {
        HomeSteps::HomeMusic();
        HomeSteps::PageSound();
        if (auto home = Home()) home->BadgeCheck();
        PresentTutorial();
        co_return co_await Check();
    });
}

// The popup's return is part of the first step, so its deck is redrawn before the area page is
// shown.
plat::Task<> UIManager::MainMenu_Area() {
    return ChangePage(std::string(kMainMenu_Area), &BackToAreaWithPopup, [this]() -> plat::Task<bool> {
        HomeSteps::HomeMusic();
        HomeSteps::PageSound();
        co_return co_await Check();
    });
}

// Returns to the list as it was left: the rows are not rebuilt, as EventQuestList would do. The
// popup comes back if its flag is still set, and no server-state check follows.
plat::Task<> UIManager::BackToEventQuestList() {
    auto before = Do([] {
        if (IsQuestPopup()) ShowQuestPopup();
    });
    auto after = Do([] {
        HomeSteps::HomeMusic();
        HomeSteps::PageSound();
    });
    return ChangePage(std::string(kEventQuestList), before, after, "BackToEventQuestList");
}

plat::Task<> UIManager::Hensei() {
    return ChangePage(std::string(kOrganization), Do([] { HideQuestPopup(true); }), [this]() -> plat::Task<bool> {
        PlayerRankBonus();
        HomeSteps::MenuMusic();
        HomeSteps::PageSound();
        co_return co_await Check();
    });
}

// The catalog is built before the switch. The quest popup and its flag are left alone.
plat::Task<> UIManager::UnitCatalog() {
    auto before = []() -> plat::Task<bool> {
        co_await HomeSteps::Ask<IHenseiManager>([](IHenseiManager& h) { return h.UnitCatalog(); });
        co_return true;
    };
    return ChangePage(std::string(kUnit), before, [this]() -> plat::Task<bool> {
        PlayerRankBonus();
        HomeSteps::MenuMusic();
        HomeSteps::PageSound();
        co_return co_await Check();
    });
}

// Prepares the party page for where the player came from. A normal quest shows the button back to
// the areas, a daily one the button back to the event quests, and another type the button to the
// top.
plat::Task<> UIManager::Party(QuestType questType) {
    auto before = Do([questType] {
        PlayerRankBonus();
        auto home = Home();
        if (!home) return;
        const auto shown = questType == QuestType::Normal  ? home->QuestToHenseiButton
                           : questType == QuestType::Daily ? home->EventToHenseiButton
                                                           : home->TopToHenseiButton;
        ShowOnly(shown, {home->QuestToHenseiButton, home->TopToHenseiButton, home->EventToHenseiButton});
        // Set for the two quest types whose back button leads to a page that shows the popup
        // again; for another type it is cleared, so an old popup does not return.
        home->IsQuestPopup = questType == QuestType::Normal || questType == QuestType::Daily;
    });
    return ChangePage(std::string(kParty), before, [this]() -> plat::Task<bool> {
        HomeSteps::MenuMusic();
        HomeSteps::PageSound();
        co_return co_await Check();
    });
}

// The slot number is captured by value because the step runs after this function has returned. The
// pick list is filled before its page is shown, and this page change ends without sound or check.
plat::Task<> UIManager::PartyUnit(int targetNo) {
    auto before = [targetNo]() -> plat::Task<bool> {
        co_await HomeSteps::Ask<IHenseiManager>(
            [targetNo](IHenseiManager& h) { return h.HenseiUnitListView(targetNo, true); });
        co_return true;
    };
    return ChangePage(std::string(kParty_Unit), before, &Nothing);
}

// Works like PartyUnit with the weapon list, but ends with the server-state check.
plat::Task<> UIManager::PartyWeapon(int targetNo) {
    auto before = [targetNo]() -> plat::Task<bool> {
        co_await HomeSteps::Ask<IHenseiManager>(
            [targetNo](IHenseiManager& h) { return h.HenseiWeaponListView(targetNo, true); });
        co_return true;
    };
    return ChangePage(std::string(kParty_Weapon), before, [this] { return Check(); });
}

// The manager places the page's icons before the switch; the tutorial is added after it, when the
// page is already active.
plat::Task<> UIManager::Passive() {
    auto before = []() -> plat::Task<bool> {
        HideQuestPopup(true);
        co_await HomeSteps::Ask<IPassiveUIManager>([](IPassiveUIManager& p) { return p.Init(); });
        co_return true;
    };
    return ChangePage(std::string(kPassive), before, [this]() -> plat::Task<bool> {
        HomeSteps::MenuMusic();
        HomeSteps::PageSound();
        SelfStartingTutorial("TutorialPassive1", kTutorialPassive);
        co_return co_await Check();
    });
}

// The manager's Init runs on each change to this page from another one, so the rows are rebuilt
// before they are seen.
plat::Task<> UIManager::Gacha() {
    auto before = []() -> plat::Task<bool> {
        HideQuestPopup(true);
        co_await HomeSteps::Ask<IGachaManager>([](IGachaManager& g) { return g.Init(); });
        co_return true;
    };
    return ChangePage(std::string(kGacha), before, [this]() -> plat::Task<bool> {
        HomeSteps::MenuMusic();
        HomeSteps::PageSound();
        co_return co_await Check();
    });
}

// Shows the page as it stands: no manager is asked and no check follows.
plat::Task<> UIManager::TutorialGacha() {
    return ChangePage(std::string(kTutorialGacha), &Nothing, Do([] {
                          HomeSteps::MenuMusic();
                          HomeSteps::PageSound();
                      }));
}

plat::Task<> UIManager::House() {
    auto before = []() -> plat::Task<bool> {
        HideQuestPopup(true);
        // An inn that could not start keeps the player where they were; it has logged why.
        IHouseManager* house = Neighbour<IHouseManager>::Find();
        // A missing manager, already logged by Find, does not hold the player back; the page opens
        // as it is.
        if (!house) co_return true;
        try {
            auto init = house->Init();
            co_await init;
        } catch (const std::exception& e) {
            plat::log::Error(std::string(IHouseManager::kName) + " failed" + HomeSteps::Why(e));
            // A failed Init is different from a missing manager: false keeps the page from
            // opening. The quest popup has been hidden and its flag cleared by then.
            co_return false;
        }
        co_return true;
    };
    return ChangePage(std::string(kHouse), before, [this]() -> plat::Task<bool> {
        HomeSteps::PageSound();
        HomeSteps::MenuMusic();
        SelfStartingTutorial("TutorialHouse1", kTutorialHouse);
        co_return co_await Check();
    });
}

plat::Task<> UIManager::Other() {
    return ChangePage(std::string(kOther), Do([] { HideQuestPopup(true); }), [this]() -> plat::Task<bool> {
        HomeSteps::PageSound();
        HomeSteps::MenuMusic();
        co_return co_await Check();
    });
}

// The popup is hidden but keeps its flag: the stones alert of a quest popup leads here, and the way back
// to the quests brings the popup back.
plat::Task<> UIManager::StoneBuy() {
    auto before = []() -> plat::Task<bool> {
        HideQuestPopup(false);
        co_await HomeSteps::Ask<IStoneManager>([](IStoneManager& s) { return s.Init(); });
        co_return true;
    };
    return ChangePage(std::string(kStoneBuy), before, [this]() -> plat::Task<bool> {
        HomeSteps::PageSound();
        co_return co_await Check();
    });
}

// No preparation and no check, and the quest popup's flag stays as it was.
plat::Task<> UIManager::QuestList() {
    return ChangePage(std::string(kQuestList), &Nothing, Do([] { HomeSteps::PageSound(); }));
}

// A refresh without an answer stays on the page where the player is, with the lists as they were.
plat::Task<> UIManager::EventList() {
    auto before = []() -> plat::Task<bool> {
        auto refresh = HomeSteps::DailyQuestRefresh();
        // The refresh has to come first, because the manager rebuilds its category rows from the
        // player's daily lists.
        if (!co_await refresh) co_return false;
        co_await HomeSteps::Ask<IEventManager>([](IEventManager& e) { return e.Init(); });
        co_return true;
    };
    return ChangePage(std::string(kEventList), before, [this]() -> plat::Task<bool> {
        HomeSteps::PageSound();
        co_return co_await Check();
    });
}

// Rebuilds the rows for the category before the switch. BackToEventQuestList leads to the same
// node and relies on these rows still being there.
plat::Task<> UIManager::EventQuestList(int categoryID) {
    auto before = [categoryID]() -> plat::Task<bool> {
        co_await HomeSteps::Ask<IEventManager>([categoryID](IEventManager& e) { return e.QuestListInit(categoryID); });
        co_return true;
    };
    return ChangePage(std::string(kEventQuestList), before, [this]() -> plat::Task<bool> {
        HomeSteps::PageSound();
        co_return co_await Check();
    });
}

plat::Task<> UIManager::Mission() {
    return ChangePage(std::string(kMission), &Nothing, [this]() -> plat::Task<bool> {
        HomeSteps::PageSound();
        co_return co_await Check();
    });
}

plat::Task<> UIManager::Ranking() {
    auto before = []() -> plat::Task<bool> {
        co_await HomeSteps::Ask<IRankingManager>([](IRankingManager& r) { return r.Init(); });
        co_return true;
    };
    return ChangePage(std::string(kRanking), before, [this] { return Check(); });
}

// Not a page change: the scene is loaded on top, so the home scene stays loaded. An unregistered
// scene is logged and nothing is loaded.
void UIManager::Gacha1() {
    if (!plat::SceneManager::IsRegistered(kGachaScene)) {
        plat::log::Error(fmt::format("The scene \"{}\" is not registered", kGachaScene));
        return;
    }
    plat::SceneManager::LoadScene(kGachaScene, plat::LoadSceneMode::Additive);
}

// Opens the present box over the current page without touching the page graph. The overlay covers
// the request, the placing of the box and the check, and the guard takes it off on each early
// return too.
plat::Task<> UIManager::PresentPopUp() {
    auto clock = GameTime::Instance();
    plat::log::Info("GameTime.Now : " + (clock ? clock->Now().ToString() : std::string()));
    plat::log::Info("GameTime.ServetTime : " + (clock ? clock->serverTime.ToString() : std::string()));
    ScopeGuard overlay([] {
        if (auto loading = Loading::Instance()) loading->Off();
    });
    if (auto loading = Loading::Instance()) loading->On(false);

    auto call = Service::OrFailed(Service::PresentBoxGet());
    const auto res = co_await call;
    // Without an answer or a present list no box is placed, and neither sound nor check follows.
    if (!res || !res->Presents) co_return;

    auto home = Home();
    auto loader = AssetLoader::Instance();
    if (!home || !loader) co_return;
    plat::Ref<plat::GameObject> box;
    try {
        auto place = loader->LoadInstantiate(std::string(kPresentBox), home->GetTransform());
        box = co_await place;
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("PresentPopUp: the present box could not be placed{}", HomeSteps::Why(e)));
        co_return;
    }
    // If the placed object serves no IPresentBox, On logs that and the list is not filled; the
    // sound and the check still follow.
    if (auto presents = Neighbour<IPresentBox>::On(box)) {
        auto init = presents->Init(*res->Presents);
        co_await init;
    }
    HomeSteps::PageSound();
    co_await Check();
}
