/*
 * Lets the player type a name, checks it and sends it to the server, in a first-run and an in-game
 * form that share one layout. Update copies the field into S, Tpos and pos, and both confirmations
 * take the name from S, not from the field. Check turns Ok off and leaves it off when it returns
 * true, so the caller answers for the button from then on. The first run goes on whatever the
 * server answers, while an in-game rename is kept only after a success.
 */
#include "startup/PlayerNameChangePopup.h"

#include <exception>

#include "data/player/PlayerData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/NameEntryRules.h"
#include "foundation/ScopeGuard.h"
#include "foundation/SimplePopup.h"
#include "net/AccountService.h"
#include "net/OrFailed.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/format/Text.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/HomeManager.h"
#include "startup/Title.h"

using plat::format::Utf16Length;

// A pattern already set is kept. The pointer built here owns nothing but is not null, so the test
// in Check still passes.
void PlayerNameChangePopup::Awake() {
    // Not owned: the shipped list lives for the process.
    if (!checkPattern)
        checkPattern = std::shared_ptr<const ForbiddenWords>(std::shared_ptr<void>(), &ForbiddenWords::Shipped());
}

void PlayerNameChangePopup::Update() {
    if (!T1) return;
    // Has to come before the copies below: the repair compares the new text with S, Tpos and pos
    // of the previous frame. After it, S takes the repaired text.
    RepairDoubledInput();
    S = T1->GetText();
    Tpos = static_cast<int>(Utf16Length(S));
    pos = T1->SelectionAnchorPosition();
}

void PlayerNameChangePopup::LateUpdate() {
    if (T1 && T1->IsFocused()) T1->ForceLabelUpdate();
}

void PlayerNameChangePopup::RepairDoubledInput() {
    const std::string text = T1->GetText();
    // Goes on only in the frame of a press, and only if the field holds text that differs from the
    // last frame's.
    if (!plat::Input::GetMouseButtonDown(0) || text.empty() || text == S) return;
    if (auto repaired = NameEntryRules::Repaired(text, S, Tpos, pos)) T1->SetText(*repaired);
}

void PlayerNameChangePopup::OK() {
    FirstRunSend().Forget();
}

// The answers are not looked at: the title goes on, and the server's IsName decides next time.
plat::Task<> PlayerNameChangePopup::FirstRunSend() {
    // A copy, because Update can change S during the waits.
    const std::string name = S;
    auto check = Check(name);
    if (!co_await check) co_return;
    auto change = Service::OrFailed(Service::PlayerNameChange(name));
    co_await change;
    auto up = Service::OrFailed(Service::PlayerNameUp());
    co_await up;
    if (IsDestroyed()) co_return;
    // Reached even if both calls failed; a popup destroyed during the calls leaves the mark as it
    // was.
    Title::IsName = true;
    plat::Destroy(GetGameObject());
}

// A name the server did not take is not shown or kept: the old one stays and the player may try
// again (the call has logged its failure).
plat::Task<> PlayerNameChangePopup::InGameOk() {
    const std::string name = S;
    auto check = Check(name);
    if (!co_await check) co_return;
    const plat::Ref<plat::Button> ok = Ok;
    // Check has left Ok off; this turns it on again if the call fails. It holds its own reference
    // to the button, since the popup can be destroyed during the wait.
    ScopeGuard reenable([ok] {
        if (ok) ok->SetInteractable(true);
    });
    auto change = Service::OrFailed(Service::PlayerNameChange(name));
    const auto changed = co_await change;
    if (!changed || IsDestroyed()) co_return;
    // From here Ok stays off until the popup is destroyed below, so the name cannot be sent a
    // second time.
    reenable.HandOn();
    if (auto home = HomeManager::Instance()) {
        if (home->Name) home->Name->SetText(name);
        if (home->pName) home->pName->SetText(name);
    }
    if (UserManager::Player) UserManager::Player->Name = name;
    plat::Destroy(GetGameObject());
}

plat::Task<> PlayerNameChangePopup::Cancel() {
    plat::Destroy(GetGameObject());
    co_return;
}

// The order of the tests decides which refusal shows: a name of 11 units with a forbidden word
// gets the forbidden-word popup. A blank name is refused without a popup.
plat::Task<bool> PlayerNameChangePopup::Check(std::string name) {
    Ok->SetInteractable(false);
    const plat::Ref<plat::Button> ok = Ok;
    ScopeGuard reenable([ok] {
        if (ok) ok->SetInteractable(true);
    });
    if (NameEntryRules::IsBlank(name)) co_return false;
    if (checkPattern && checkPattern->Matches(name)) {
        auto refuse = PlaceRefusal(kForbiddenPopup);
        co_await refuse;
        co_return false;
    }
    // Ten hiragana fit, but a character outside the basic plane takes two units, so five of those
    // already fill the limit.
    if (Utf16Length(name) > kMaxLength) {
        auto refuse = PlaceRefusal(kTooLongPopup);
        co_await refuse;
        co_return false;
    }
    reenable.HandOn();
    co_return true;
}

// A refusal that cannot be shown has been logged by the loader; the check still ends.
plat::Task<> PlayerNameChangePopup::PlaceRefusal(std::string_view popup) {
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    std::shared_ptr<plat::Template> prefab;
    try {
        auto load = loader->Load<plat::Template>(std::string(popup));
        prefab = co_await load;
    } catch (const std::exception&) {
        co_return;
    }
    // Nothing waits for the refusal to be closed, so Check ends and Ok comes back on while it can
    // still be open.
    if (!IsDestroyed()) plat::Instantiate(*prefab, GetTransform());
    loader->Release(prefab);
}

namespace {

// Leaves Ok without a listener, since each template binds its own confirmation.
plat::Ref<PlayerNameChangePopup> BuildNamePopup(plat::Ref<plat::GameObject> root) {
    auto popup = root->AddComponent<PlayerNameChangePopup>();
    const auto parent = root->GetTransform();
    plat::GameObject::Create("Overlay", parent)->AddComponent<plat::Image>()->SetBlocksScreen(true);
    const auto content = plat::GameObject::Create("Content", parent)->GetTransform();
    plat::GameObject::Create("Message", content)
        ->AddComponent<plat::Text>()
        ->SetText("プレイヤー名を入力してください。");
    auto field = plat::GameObject::Create("InputField", content);
    popup->T1 = field->AddComponent<plat::InputField>();
    popup->T1->SetTextComponent(plat::GameObject::Create("Text", field->GetTransform())->AddComponent<plat::Text>());
    popup->Ok = plat::GameObject::Create("OK", content)->AddComponent<plat::Button>();
    return popup;
}

}  // namespace

plat::Template PlayerNameChangePopup::FirstRunPrefab() {
    return {std::string(kFirstRun), [](plat::Ref<plat::GameObject> root) {
                auto popup = BuildNamePopup(root);
                popup->Ok->Clicked().AddListener([popup] {
                    if (popup) popup->OK();
                });
            }};
}

plat::Template PlayerNameChangePopup::InGamePrefab() {
    return {
        std::string(kInGame), [](plat::Ref<plat::GameObject> root) {
            auto popup = BuildNamePopup(root);
            popup->Ok->Clicked().AddListener([popup] {
                if (popup) popup->InGameOk().Forget();
            });
            // Find relies on the name "Content" given in BuildNamePopup.
            auto cancel =
                plat::GameObject::Create("Cancel", root->GetTransform()->Find("Content"))->AddComponent<plat::Button>();
            cancel->Clicked().AddListener([popup] {
                if (popup) popup->Cancel().Forget();
            });
        }};
}

void PlayerNameChangePopup::Register() {
    auto& content = plat::assets::Content::Instance();
    content.RegisterTemplate(std::string(kFirstRun), FirstRunPrefab());
    content.RegisterTemplate(std::string(kInGame), InGamePrefab());
    const std::vector<SimplePopup::ButtonSpec> close = {{"CloseButton", SimplePopup::Action::Close}};
    content.RegisterTemplate(
        std::string(kForbiddenPopup),
        SimplePopup::Prefab(std::string(kForbiddenPopup), "使用できない言葉が含まれています。", close));
    content.RegisterTemplate(
        std::string(kTooLongPopup),
        SimplePopup::Prefab(std::string(kTooLongPopup), "名前は10文字以内で入力してください。", close));
}
