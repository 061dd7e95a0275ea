/*
 * Supplies the parts of the recording fakes that check arguments or read player state, and puts
 * the fakes where the shell looks for its features. RegisterAll only stores factories; a fake
 * comes into being when its page, template or scene is built. Page managers then announce
 * themselves in Start, and their calls end up in the shared ShellJournal. Journal entries carry
 * the names used by the features, which can differ from the class names here.
 */
#include "tests/support/shell/ShellFakes.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "data/player/UserManager.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "shell/HomeManager.h"
#include "shell/ShellContent.h"
#include "shell/UIManager.h"

namespace shellfakes {

namespace {

// The component is added when the page is built, so each newly opened home scene gets a new fake.
template <class Fake>
void OnManagers(std::string_view node) {
    ShellContent::RegisterPage(std::string(node), [](const HomePage& page) { page.Managers->AddComponent<Fake>(); });
}

// A template whose instance carries one component.
template <class C>
plat::Template With(std::string name) {
    return {std::move(name), [](plat::Ref<plat::GameObject> root) { root->AddComponent<C>(); }};
}

// For features that start by themselves: creating the instance is the event, so no component is
// needed. The entry is captured by value because the template outlives this call.
plat::Template Noting(std::string name, std::string entry) {
    return {std::move(name), [entry](plat::Ref<plat::GameObject>) { ShellJournal::Note(entry); }};
}

}  // namespace

// The party page fills its pick lists only for a slot of the current party, always as a toggle.
plat::Task<> HenseiManager::HenseiUnitListView(int no, bool isToggle) {
    // This is a plain function, not a coroutine, so the check runs at the call itself, even if the
    // task is never awaited. A failure doesn't stop the call from being journalled, for example as
    // "2, true".
    EXPECT_TRUE(isToggle) << "the pick list opens as a toggle";
    return Async("HenseiUnitList.View", fmt::format("{}, {}", no, isToggle));
}

plat::Task<> HenseiManager::HenseiWeaponListView(int no, bool isToggle) {
    EXPECT_TRUE(isToggle) << "the pick list opens as a toggle";
    return Async("HenseiWeaponList.View", fmt::format("{}, {}", no, isToggle));
}

plat::Task<> QuestPopup::HenseiToDeckChange() {
    co_await plat::NextFrame();
    ShellJournal::Call("QuestPopup.HenseiToDeckChange");
}

plat::Task<> QuestPopup::Init() {
    co_await plat::NextFrame();
    ShellJournal::Call("QuestPopup.Init");
}

plat::Task<> QuestPopup::DeckChange(int no) {
    // Both checks stand before the wait, so they judge the popup as it was when the caller asked,
    // not a frame later.
    EXPECT_GE(no, 0) << "DeckChange takes a 0-based slot";
    EXPECT_FALSE(GetGameObject()->ActiveSelf()) << "the popup is redrawn while hidden";
    co_await plat::NextFrame();
    ShellJournal::Call("QuestPopup.DeckChange", std::to_string(no));
}

// Only the number of presents is recorded, under the name PresentManager.
plat::Task<> PresentBox::Init(RecordList<PresentBoxData> list) {
    co_await plat::NextFrame();
    ShellJournal::Call("PresentManager.Init", std::to_string(list.size()));
}

// The party tutorial reads the unit the tutorial gacha drew.
void TutorialHensei::Phase1() {
    // The unit id is read at the call, so the entry shows whether it was set in time.
    ShellJournal::Call("TutorialHensei.Phase1", std::to_string(UserManager::TutorialUnitID));
}

plat::Task<> BattleDirector::Initialize() {
    co_await plat::NextFrame();
    // The stage id is read after the frame's wait and shows the value at that moment.
    ShellJournal::Call("BattleManager.Initialize", std::to_string(UserManager::SallyStageID));
}

// Runs after ShellContent::ClearPages, which would drop these page registrations again.
void RegisterAll() {
    OnManagers<MainWorldManager>(UIManager::kQuestList);
    OnManagers<EventManager>(UIManager::kEventList);
    OnManagers<HenseiManager>(UIManager::kParty);
    OnManagers<GachaManager>(UIManager::kGacha);
    // The stone page has two managers, so it is registered once for each.
    OnManagers<StoneManager>(UIManager::kStoneBuy);
    OnManagers<IAPController>(UIManager::kStoneBuy);
    OnManagers<HouseManager>(UIManager::kHouse);
    OnManagers<PassiveUIManager>(UIManager::kPassive);
    OnManagers<RankingManager>(UIManager::kRanking);

    auto& content = plat::assets::Content::Instance();
    content.RegisterTemplate(std::string(UIManager::kPresentBox), With<PresentBox>("PresentBox"));
    content.RegisterTemplate(std::string(HomeManager::kLoginBonus), Noting("LoginBonus_OlbrinBuff", "LoginBonus"));
    content.RegisterResource(std::string(HomeManager::kTutorialGacha), With<TutorialGacha>("Tutorial_Gacha"));
    content.RegisterResource(std::string(HomeManager::kTutorialHensei), With<TutorialHensei>("Tutorial_Hensei"));
    content.RegisterResource(std::string(HomeManager::kTutorialPresent), With<TutorialPresent>("Tutorial_Present"));
    content.RegisterResource(std::string(UIManager::kTutorialHouse), Noting("Tutorial_House", "TutorialHouse.Start"));
    content.RegisterResource(std::string(UIManager::kTutorialPassive),
                             Noting("Tutorial_Passive", "TutorialPassive.Start"));
    // The director is created as the scene loads, so a test can follow the change to battle
    // without the real one.
    plat::SceneManager::Register(
        "Battle", [](plat::Scene) { plat::GameObject::Create("BattleManager")->AddComponent<BattleDirector>(); });
}

}  // namespace shellfakes
