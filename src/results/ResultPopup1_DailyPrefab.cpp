/*
 * Builds the event result popup in code: a template name paired with a function that fills the
 * given root. The function adds the popup component, lets BuildFrame make the frame, then creates
 * the boxes, pictures and buttons and stores them in the popup's fields. The presentation finds
 * lids and items by child index, so the order of creation is part of the contract.
 */
#include <fmt/format.h>

#include <string>

#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "results/ResultPopup1_Daily.h"
#include "results/ResultSteps.h"

plat::Template ResultPopup1_Daily::Prefab() {
    return {std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                const auto child = [](const plat::Ref<plat::GameObject>& parent, std::string name) {
                    return plat::GameObject::Create(std::move(name), parent->GetTransform());
                };
                auto popup = root->AddComponent<ResultPopup1_Daily>();
                popup->ContentRoot = root;
                auto frame = ResultSteps::BuildFrame(root, *popup);
                const auto hidden = [&](std::string name) { return ResultSteps::Hidden(frame, std::move(name)); };
                // A box: its own picture, then the closed lid and the item (the rare box one level deeper).
                const auto lidAndItem = [&](const plat::Ref<plat::GameObject>& box) {
                    // Closed must be child 0 and Item child 1, the places where OpenBox looks for
                    // them.
                    child(box, "Closed")->AddComponent<plat::Image>();
                    auto item = child(box, "Item");
                    item->AddComponent<plat::Image>();
                    // The item starts at zero width and height, and opening the box scales it to
                    // 1.
                    item->GetTransform()->SetLocalScale({0, 0, 1});
                };
                popup->FirstDropBox = hidden("FirstDropBox");
                popup->FirstDropBox->AddComponent<plat::Image>();
                lidAndItem(popup->FirstDropBox);
                popup->DropBox = hidden("DropBox");
                popup->DropBox->AddComponent<plat::Image>();
                popup->RareDropBox = hidden("RareDropBox");
                popup->RareDropBox->AddComponent<plat::Image>();
                auto rare = child(popup->RareDropBox, "Box");
                // Starts 60 above the box's origin; PresentRare makes it jump to 0.
                rare->GetTransform()->SetLocalPosition({0, 60, 0});
                lidAndItem(rare);
                popup->OverlayImage = hidden("OverlayImage")->AddComponent<plat::Image>();
                popup->TresureBoxImage = hidden("TresureBoxImage")->AddComponent<plat::Image>();
                popup->ItemImage = hidden("ItemImage")->AddComponent<plat::Image>();
                popup->ItemGetImage = hidden("ItemGetImage")->AddComponent<plat::Image>();
                popup->Ok = child(root, "Ok")->AddComponent<plat::Button>();
                popup->Rematch = child(root, "Rematch")->AddComponent<plat::Button>();
                // Both buttons stay off until Init arms them after the steps, so the player cannot
                // leave before the rewards are stored.
                popup->Ok->SetInteractable(false);
                popup->Rematch->SetInteractable(false);
            }};
}
