#pragma once

#include <functional>
#include <string>

#include "foundation/PopupBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"

// The layout that the client's popup templates share, for their builders: under the root an
// "Overlay" (a full-screen blocker drawn behind), then "Content" (what opens and closes) holding
// the "Message" text and the buttons in the order they are added.
struct PopupFrame {
    // Builds the overlay and the content under root and wires them into the popup.
    static plat::Ref<plat::GameObject> Build(plat::Ref<PopupBase> popup, const std::string& message);
    static plat::Ref<plat::Button> AddButton(plat::Ref<plat::GameObject> content, std::string name,
                                             std::function<void()> onClick);

    // A template of popup T with the frame, the message and one button bound to T's operation.
    template <class T>
    static plat::Template WithButton(std::string name, std::string message, std::string button, void (T::*onClick)()) {
        return {std::move(name),
                [message = std::move(message), button = std::move(button), onClick](plat::Ref<plat::GameObject> root) {
                    auto popup = root->AddComponent<T>();
                    auto content = Build(popup, message);
                    AddButton(content, button, [popup, onClick] {
                        if (T* alive = popup.Get()) (alive->*onClick)();
                    });
                }};
    }
};
