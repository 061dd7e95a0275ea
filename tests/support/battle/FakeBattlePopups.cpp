/*
 * Supplies scripted result, game-over and menu popups, a drop fly-out and tutorial pages to battle
 * tests by registering them with the content registry. Register puts in builders that add the fake
 * component to a fresh root object, so it must run before battle code asks for one of those
 * addresses. The popups note their set-up calls as short strings, while the menu, the drop and the
 * pages also act back on the running battle through BattleManager or TutorialPages.
 */
#include "tests/support/battle/FakeBattlePopups.h"

#include <gtest/gtest.h>

#include "battle/BattleManager.h"
#include "battle/TutorialPages.h"
#include "net/QuestService.h"
#include "platform/assets/Content.h"
#include "platform/async/Delay.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"

namespace {

// A popup template: the component on the root with a content root to scale.
template <class P>
plat::Template PopupTemplate(std::string name) {
    // The component is added first because the new Content child is then stored in its ContentRoot
    // field.
    return {std::move(name), [](plat::Ref<plat::GameObject> root) {
                auto popup = root->AddComponent<P>();
                popup->ContentRoot = plat::GameObject::Create("Content", root->GetTransform());
            }};
}

plat::Template PageTemplate(std::string name, FakeTutorialPage::Kind kind) {
    return {std::move(name),
            [kind](plat::Ref<plat::GameObject> root) { root->AddComponent<FakeTutorialPage>()->kind = kind; }};
}

// Only the presence of the response is recorded, not its contents: stage 12 gives "answer 12", or
// "no answer 12" when the response is null.
std::string Describe(bool present, int stageID) {
    return std::string(present ? "answer" : "no answer") + " " + std::to_string(stageID);
}

}  // namespace

plat::Task<> FakeResultPopup::Init(std::shared_ptr<MainQuestEndRes> res, int stageID) {
    // The prefix tells the two Init overloads apart, since both write to the same list.
    inits.push_back("main " + Describe(res != nullptr, stageID));
    co_return;
}

plat::Task<> FakeResultPopup::Init(std::shared_ptr<MainStageEndRes> res, int stageID) {
    inits.push_back("stage " + Describe(res != nullptr, stageID));
    co_return;
}

plat::Task<> FakeDailyResultPopup::Init(std::shared_ptr<DailyQuestEndRes> res, int stageID) {
    inits.push_back("daily " + Describe(res != nullptr, stageID));
    co_return;
}

void FakeBattleMenuPopup::Init() {
    // The failure does not stop the test, so the second call is recorded as well.
    if (!inits.empty()) ADD_FAILURE() << "The menu is set up twice";
    inits.push_back("Init");
}

void FakeBattleMenuPopup::Close() {
    ClosePopupFast(true);
    // Without a battle the popup still closes and the notification is skipped.
    if (auto battle = BattleManager::Instance()) battle->MenuPopup(false);
}

plat::Task<> FakeBattleMenuPopup::Retire() {
    auto battle = BattleManager::Instance();
    // The lock is taken below before the first wait, so a second Retire during the request returns
    // here and sends nothing.
    if (!battle || battle->IsButtonLock) co_return;
    plat::Time::SetTimeScale(1.0f);
    battle->IsButtonLock = true;
    // The hook is static, so it outlives the popup and stays set until a test clears it.
    if (retireRequest) {
        co_await retireRequest();
    } else {
        co_await Service::MainQuestEnd(BattleResult::Retire, -1, -1);
    }
    // The battle enters Retire while the buttons are still locked; the lock is released last.
    battle->StateChange(BattleState::Retire);
    battle->IsButtonLock = false;
}

void FakeDropItem::Play(int itemID, int count) {
    (void)count;
    // Recorded before the flight starts, so a test can see the item without waiting. Whatever the
    // count, one Play adds one to the counter: Play(7, 3) records 7 and adds 1.
    played.push_back(itemID);
    Fly().Forget();
}

plat::Task<> FakeDropItem::Fly() {
    co_await plat::Delay(800);
    // The battle is looked up after the flight, so the drop is not counted if there is none by
    // then.
    if (auto battle = BattleManager::Instance()) battle->DropItemCount.SetValue(battle->DropItemCount.Value() + 1);
}

void FakeTutorialPage::Close() {
    // Each kind has its own close routine, which receives the page's own object.
    switch (kind) {
        case Kind::Attribute:
            TutorialPages::CloseAttribute(GetGameObject());
            break;
        case Kind::Battle:
            TutorialPages::CloseBattle(GetGameObject());
            break;
        case Kind::Roulette:
            TutorialPages::CloseRoulette(GetGameObject());
            break;
    }
}

void FakeBattlePopups::Register() {
    auto& content = plat::assets::Content::Instance();
    content.RegisterTemplate(std::string(ResultPopupBase::kTemplate), PopupTemplate<FakeResultPopup>("ResultPopup 2"));
    content.RegisterTemplate(std::string(DailyResultPopupBase::kTemplate),
                             PopupTemplate<FakeDailyResultPopup>("ResultPopup_Daily"));
    content.RegisterTemplate(std::string(GameOverPopupBase::kTemplate),
                             PopupTemplate<FakeGameOverPopup>("GameOverPopup"));
    content.RegisterTemplate(std::string(BattleMenuPopupBase::kTemplate),
                             PopupTemplate<FakeBattleMenuPopup>("BattleMenuPopUp"));
    content.RegisterTemplate(std::string(DropItemBase::kTemplate), {"DropItem", [](plat::Ref<plat::GameObject> root) {
                                                                        root->AddComponent<FakeDropItem>();
                                                                    }});
    // The list is static, so drops from an earlier test would otherwise still be in it.
    FakeDropItem::played.clear();
    content.RegisterResource(std::string(BattleManager::kTutorialAttribute),
                             PageTemplate("Tutorial_Attribute", FakeTutorialPage::Kind::Attribute));
    content.RegisterResource(std::string(BattleManager::kTutorialBattle),
                             PageTemplate("Tutorial_Battle", FakeTutorialPage::Kind::Battle));
    content.RegisterResource(std::string(BattleManager::kTutorialRoulette),
                             PageTemplate("Tutorial_EnemyRoulette", FakeTutorialPage::Kind::Roulette));
}
