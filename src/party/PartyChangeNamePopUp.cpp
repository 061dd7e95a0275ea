/*
 * Lets the player rename the current party. Open puts the present name in the field, Update copies
 * the field's text into S every frame, and Confirm checks S, sends it to the server, stores it and
 * corrects the party dropdown before closing. A name that fails the word or length check brings up
 * a refusal through Refuse, and this popup stays open. Register supplies the templates for the
 * popup and both refusals, so it has to run before any of them is opened.
 */
#include "party/PartyChangeNamePopUp.h"

#include <fmt/format.h>

#include <exception>
#include <vector>

#include "data/player/PartyData.h"
#include "data/player/UserManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/NameEntryRules.h"
#include "foundation/ScopeGuard.h"
#include "foundation/SimplePopup.h"
#include "net/OrFailed.h"
#include "net/PartyUnitService.h"
#include "party/HenseiManager.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/format/Text.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/nav/PopupManager.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using plat::format::Utf16Length;

void PartyChangeNamePopUp::Awake() {
    // Not owned: the shipped list lives for the process.
    if (!checkPattern)
        checkPattern =
            std::shared_ptr<const ForbiddenWords>(std::shared_ptr<void>(), &ForbiddenWords::ShippedPartyNames());
}

void PartyChangeNamePopUp::Start() {
    Open().Forget();
}

plat::Task<> PartyChangeNamePopUp::Open() {
    const auto party = UserManager::CurrentParty();
    // Without a party, or with one that has no name yet, the field starts empty.
    const std::string name = party ? party->Name.value_or(std::string()) : std::string();
    if (NameInput) NameInput->SetText(name);
    if (T1) T1->SetText(name);
    auto open = OpenPopup();
    co_await open;
}

void PartyChangeNamePopUp::Update() {
    if (!T1) return;
    const std::string text = T1->GetText();
    // S, Tpos and pos still hold the previous frame's text, length and selection anchor here. If a
    // press arrives together with a changed text, Repaired compares the two states and may hand
    // back a replacement.
    if (plat::Input::GetMouseButtonDown(0) && !text.empty() && text != S)
        if (auto repaired = NameEntryRules::Repaired(text, S, Tpos, pos)) T1->SetText(*repaired);
    // Read back after the repair, so that S takes the corrected text and not the one it replaced.
    S = T1->GetText();
    // Counted in UTF-16 units and not in bytes: "あい" gives 2, though it takes 6 bytes in UTF-8.
    Tpos = static_cast<int>(Utf16Length(S));
    pos = T1->SelectionAnchorPosition();
}

void PartyChangeNamePopUp::LateUpdate() {
    if (T1 && T1->IsFocused()) T1->ForceLabelUpdate();
}

void PartyChangeNamePopUp::OK() {
    Confirm().Forget();
}

// A rename the server did not take is not stored: the old name stays and OK comes back on (the
// call has logged its failure). A taken one stores the name that was checked and sent.
plat::Task<> PartyChangeNamePopUp::Confirm() {
    // The button doubles as a lock: it is off while a confirmation runs, so a second call ends
    // here and sends nothing.
    if (!OKButton || !OKButton->Interactable()) co_return;
    OKButton->SetInteractable(false);
    // The guard works on its own Ref, since the popup may be gone by the time it runs.
    const plat::Ref<plat::Button> ok = OKButton;
    ScopeGuard reenable([ok] {
        if (ok) ok->SetInteractable(true);
    });
    // Update goes on overwriting S during the waits below. The copy keeps the checked, sent and
    // stored name the same.
    const std::string name = S;
    // A blank name ends the check without a popup, and the guard brings OK back.
    if (NameEntryRules::IsBlank(name)) co_return;
    // Words are checked before length, so a name that breaks both rules gets only the
    // forbidden-word popup.
    if (checkPattern && checkPattern->Matches(name)) {
        auto refuse = Refuse(kForbiddenPopup, true);
        co_await refuse;
        co_return;
    }
    // Some characters count twice in UTF-16: "𠮷" takes two units of the limit.
    if (Utf16Length(name) > kMaxLength) {
        auto refuse = Refuse(kTooLongPopup, false);
        co_await refuse;
        co_return;
    }
    // Fetched before the request, so the new name goes to the party that was current when it was
    // sent, even if another is chosen meanwhile.
    const auto party = UserManager::CurrentParty();
    if (!party) {
        plat::log::Error("PartyChangeNamePopUp: no current party");
        co_return;
    }
    auto change = Service::OrFailed(Service::PartyNameChange(name));
    const auto changed = co_await change;
    if (!changed || IsDestroyed()) co_return;
    // Reached only after the server took the name; every exit above leaves the guard to turn OK
    // back on.
    reenable.HandOn();
    party->Name = name;
    if (auto hensei = HenseiManager::Instance(); hensei && hensei->_DropDown) {
        auto& options = hensei->_DropDown->Options();
        // Slot numbers start at 1 and entries at 0, so slot 3 is entry 2. For slot 0 the cast
        // wraps to a huge index, which the test below rejects.
        const auto index = static_cast<std::size_t>(party->SlotNo - 1);
        if (party->SlotNo >= 1 && index < options.size()) {
            options[index].text = name;
            // Redraws the closed dropdown's caption, which may be showing the entry just renamed.
            hensei->_DropDown->RefreshShownValue();
        } else {
            plat::log::Error(fmt::format("PartyChangeNamePopUp: no dropdown entry for slot {}", party->SlotNo));
        }
    }
    auto close = ClosePopup(true);
    co_await close;
}

// A refusal that cannot be shown has been logged; the check still ends.
plat::Task<> PartyChangeNamePopUp::Refuse(std::string_view popup, bool asChild) {
    auto loader = AssetLoader::Instance();
    if (!loader) co_return;
    plat::Ref<SimplePopup> refusal;
    try {
        auto load = loader->LoadInstantiate<SimplePopup>(std::string(popup), GetTransform());
        refusal = co_await load;
    } catch (const std::exception&) {
        plat::log::Error(fmt::format("PartyChangeNamePopUp: no popup \"{}\"", popup));
        co_return;
    }
    // Only the forbidden-word refusal is given this popup through Init; the too-long one is left
    // as it was loaded.
    if (!asChild || !refusal) co_return;
    auto init = refusal->Init(plat::Ref<PopupBase>(this));
    co_await init;
}

// Closes just as a finished rename does but stores nothing, so the typed text is dropped.
plat::Task<> PartyChangeNamePopUp::Cancel() {
    auto close = ClosePopup(true);
    co_await close;
}

plat::Template PartyChangeNamePopUp::Prefab() {
    return {std::string(kPopup), [](plat::Ref<plat::GameObject> root) {
                auto popup = root->AddComponent<PartyChangeNamePopUp>();
                const auto parent = root->GetTransform();
                popup->Overlay = plat::GameObject::Create("Overlay", parent);
                popup->Overlay->AddComponent<plat::Image>()->SetBlocksScreen(true);
                popup->ContentRoot = plat::GameObject::Create("Content", parent);
                const auto content = popup->ContentRoot->GetTransform();
                plat::GameObject::Create("Message", content)
                    ->AddComponent<plat::Text>()
                    ->SetText("パーティ名を入力してください。");
                auto field = plat::GameObject::Create("InputField", content);
                // T1 and NameInput are the same field, so the text Open sets through either one is
                // what Update reads.
                popup->T1 = popup->NameInput = field->AddComponent<plat::InputField>();
                popup->T1->SetTextComponent(
                    plat::GameObject::Create("Text", field->GetTransform())->AddComponent<plat::Text>());
                popup->OKButton = plat::GameObject::Create("OK", content)->AddComponent<plat::Button>();
                popup->CancelButton = plat::GameObject::Create("Cancel", content)->AddComponent<plat::Button>();
                // The listeners hold a Ref and not the raw pointer, so a click after the popup has
                // gone does nothing.
                plat::Ref<PartyChangeNamePopUp> self = popup;
                popup->OKButton->Clicked().AddListener([self] {
                    if (self) self->OK();
                });
                popup->CancelButton->Clicked().AddListener([self] {
                    if (self) self->Cancel().Forget();
                });
            }};
}

void PartyChangeNamePopUp::Register() {
    plat::PopupManager::RegisterPopup(std::string(kPopup), Prefab());
    auto& content = plat::assets::Content::Instance();
    // Both refusals share this single button, which only closes them.
    const std::vector<SimplePopup::ButtonSpec> close = {{"CloseButton", SimplePopup::Action::Close}};
    content.RegisterTemplate(
        std::string(kForbiddenPopup),
        SimplePopup::Prefab(std::string(kForbiddenPopup), "使用できない言葉が含まれています。", close));
    content.RegisterTemplate(
        std::string(kTooLongPopup),
        SimplePopup::Prefab(std::string(kTooLongPopup), "名前は10文字以内で入力してください。", close));
}
