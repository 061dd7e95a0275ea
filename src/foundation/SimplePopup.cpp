/*
 * Gives a popup its behaviour from a list of button specs. Prefab stores the text and specs in a
 * template; building it adds the component, the shared frame and the buttons. A press looks up its
 * action and calls the matching method, which starts the work without waiting for it.
 */
#include "foundation/SimplePopup.h"

#include "foundation/LinkSettings.h"
#include "foundation/PopupFrame.h"
#include "foundation/WebLink.h"
#include "platform/device/Application.h"

plat::Task<> SimplePopup::Init(plat::Ref<PopupBase> parent) {
    return InitAndOpen(parent);
}

void SimplePopup::Close() {
    ClosePopup(true).Forget();
}

void SimplePopup::CloseAll() {
    // The ancestors go first, and only this popup's own closing is left to run as a task.
    AllClosePopupParentsFast(false);
    ClosePopup(true).Forget();
}

void SimplePopup::CloseParentFast() {
    if (ParentPopup) {
        plat::Destroy(ParentPopup->GetGameObject());
        // Stops here so that this popup survives when it had a parent to destroy.
        return;
    }
    plat::Destroy(GetGameObject());
}

void SimplePopup::Restart() {
    StartOverFromTitle();
}

void SimplePopup::Quit() {
    plat::Application::Quit();
}

void SimplePopup::OpenTwitter() {
    WebLink::Open(LinkSettings::Current().TwitterUrl);
}

plat::Template SimplePopup::Prefab(std::string name, std::string message, std::vector<ButtonSpec> buttons) {
    // The template owns its message and specs, so it can be built after the caller's arguments are
    // gone.
    return {std::move(name),
            [message = std::move(message), buttons = std::move(buttons)](plat::Ref<plat::GameObject> root) {
                auto popup = root->AddComponent<SimplePopup>();
                auto content = PopupFrame::Build(popup, message);
                for (const auto& spec : buttons) {
                    // The action is copied because spec only refers to an element of the
                    // template's list.
                    PopupFrame::AddButton(content, spec.name, [popup, action = spec.action] {
                        // A press can arrive after the popup was destroyed; the reference then
                        // tests false.
                        if (!popup) return;
                        switch (action) {
                            case Action::Close:
                                return popup->Close();
                            case Action::CloseAll:
                                return popup->CloseAll();
                            case Action::CloseParentFast:
                                return popup->CloseParentFast();
                            case Action::Restart:
                                return popup->Restart();
                            case Action::Quit:
                                return popup->Quit();
                            case Action::OpenTwitter:
                                return popup->OpenTwitter();
                        }
                    });
                }
            }};
}
