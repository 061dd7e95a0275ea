/*
 * Runs the in-battle menu: closing it resumes the battle, and retiring first opens a confirmation
 * under the battle canvas. Retire loads that confirmation and connects its two buttons to Confirm
 * and Cancel. Both consult the battle manager's IsButtonLock, so an answer is ignored while
 * another is being handled. The two prefab methods build the objects that the handlers rely on.
 */
#include "results/BattleMenuPopUp.h"

#include <exception>
#include <string>

#include "battle/BattleManager.h"
#include "foundation/AssetLoader.h"
#include "net/QuestService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"

namespace {

constexpr int kMenuOrder = 100;

// Gives an empty parent when the battle canvas is not found.
plat::Ref<plat::Transform> BattleCanvas() {
    auto canvas = plat::GameObject::Find(BattleManager::kBattleCanvas);
    return canvas ? canvas->GetTransform() : plat::Ref<plat::Transform>();
}

// Finds a button by position: the second child of the confirmation is the button row, and index 0
// is yes, 1 is no. A layout with too few children gives an empty reference, so the caller simply
// connects nothing.
plat::Ref<plat::Button> ButtonAt(const plat::Ref<plat::GameObject>& confirmation, int index) {
    auto transform = confirmation->GetTransform();
    if (transform->ChildCount() < 2) return {};
    auto row = transform->GetChild(1);
    if (row->ChildCount() <= index) return {};
    return row->GetChild(index)->GetGameObject()->GetComponent<plat::Button>();
}

}  // namespace

void BattleMenuPopUp::Init() {
    if (CloseButton) CloseButton->Clicked().AddListener([this] { Close(); });
    if (RetireButton) RetireButton->Clicked().AddListener([this] { Retire().Forget(); });
    if (OptionButton) OptionButton->Clicked().AddListener([] {});
    if (canvas) {
        // The menu sorts by its own layer and order instead of taking them from its parent canvas.
        canvas->SetOverrideSorting(true);
        canvas->SetSortingLayerName("UI");
        canvas->SetSortingOrder(kMenuOrder);
    }
}

// The battle is told that the menu is closed before the object goes away.
void BattleMenuPopUp::Close() {
    if (auto battle = BattleManager::Instance()) battle->MenuPopup(false);
    plat::Destroy(GetGameObject());
}

plat::Task<> BattleMenuPopUp::Retire() {
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    plat::Ref<BattleMenuPopUp> self(this);
    plat::Ref<plat::GameObject> confirmation;
    // The click handler does not wait for this task, so a load failure is logged here and leaves
    // confirmation empty for the test below.
    try {
        confirmation = co_await loader->LoadInstantiate(std::string(kRetire), BattleCanvas());
    } catch (const std::exception& e) {
        plat::log::Error(std::string("The retire confirmation could not be opened: ") + e.what());
    }
    if (!self || !confirmation) co_return;
    if (auto ok = ButtonAt(confirmation, 0))
        ok->Clicked().AddListener([this, confirmation] { Confirm(confirmation).Forget(); });
    if (auto cancel = ButtonAt(confirmation, 1))
        cancel->Clicked().AddListener([this, confirmation] { Cancel(confirmation); });
}

// Ends the battle as retired. Without a battle, or while the lock is held, the tap does nothing.
plat::Task<> BattleMenuPopUp::Confirm(plat::Ref<plat::GameObject> confirmation) {
    auto battle = BattleManager::Instance();
    if (!battle || battle->IsButtonLock) co_return;
    plat::Ref<BattleMenuPopUp> self(this);
    // Puts time back to normal speed before the request; nothing here slows it again, even when
    // the request fails.
    plat::Time::SetTimeScale(1.0f);
    // Set before the wait, so a second tap on yes, or a tap on no, is turned away while the
    // request runs.
    battle->IsButtonLock = true;
    try {
        auto call = Service::MainQuestEnd(BattleResult::Retire, -1, -1);
        co_await call;
    } catch (const std::exception& e) {
        plat::log::Error(std::string("The retire request failed: ") + e.what());
    }
    // A failed request still ends the battle.
    if (battle) {
        battle->StateChange(BattleState::Retire);
        battle->IsButtonLock = false;
    }
    if (confirmation) plat::Destroy(confirmation);
    if (self) plat::Destroy(GetGameObject());
}

// Refuses while Confirm holds the lock, so the confirmation cannot be dismissed under a running
// request. Without a battle it still closes.
void BattleMenuPopUp::Cancel(plat::Ref<plat::GameObject> confirmation) {
    auto battle = BattleManager::Instance();
    if (battle && battle->IsButtonLock) return;
    if (battle) battle->IsButtonLock = true;
    if (confirmation) plat::Destroy(confirmation);
    if (battle) battle->IsButtonLock = false;
}

plat::Template BattleMenuPopUp::Prefab() {
    return {std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                auto popup = root->AddComponent<BattleMenuPopUp>();
                popup->ContentRoot = root;
                popup->canvas = root->AddComponent<plat::Canvas>();
                for (auto [name, button] :
                     {std::pair{"CloseButton", &popup->CloseButton}, std::pair{"RetireButton", &popup->RetireButton},
                      std::pair{"OptionButton", &popup->OptionButton}})
                    *button = plat::GameObject::Create(name, root->GetTransform())->AddComponent<plat::Button>();
            }};
}

// The order of creation matters: ButtonAt expects the text as first child, the button row as
// second, and yes before no inside the row.
plat::Template BattleMenuPopUp::RetirePrefab() {
    return {std::string(kRetire), [](plat::Ref<plat::GameObject> root) {
                plat::GameObject::Create("Text", root->GetTransform());
                auto buttons = plat::GameObject::Create("Buttons", root->GetTransform());
                plat::GameObject::Create("Yes", buttons->GetTransform())->AddComponent<plat::Button>();
                plat::GameObject::Create("No", buttons->GetTransform())->AddComponent<plat::Button>();
            }};
}
