#include <fmt/format.h>

#include <string>

#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "results/ResultPopup1_Daily.h"

plat::Template ResultPopup1_Daily::Prefab() {
    return {std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                const auto child = [](const plat::Ref<plat::GameObject>& parent, std::string name) {
                    return plat::GameObject::Create(std::move(name), parent->GetTransform());
                };
                auto popup = root->AddComponent<ResultPopup1_Daily>();
                popup->ContentRoot = root;
                auto frame = child(root, "ResultFrame");
                for (int i = 0; i < 3; ++i) {
                    auto unit = child(frame, fmt::format("DeckUnit{}", i + 1));
                    auto& slot = popup->Slots[i];
                    slot.Frame = child(unit, "Frame")->AddComponent<plat::Image>();
                    slot.Image = child(unit, "Image")->AddComponent<plat::Image>();
                    slot.AttributeFrame = child(unit, "AttributeFrame")->AddComponent<plat::Image>();
                    slot.Attribute = child(unit, "Attribute")->AddComponent<plat::Image>();
                    slot.Level = child(unit, "Level")->AddComponent<plat::Text>();
                    slot.Exp = child(unit, "Exp")->AddComponent<plat::Text>();
                    slot.Slider = child(unit, "ExpSlider")->AddComponent<plat::Slider>();
                    auto up = child(unit, "UpIcon");
                    up->SetActive(false);
                    (i == 0   ? popup->Unit1UpIcon
                     : i == 1 ? popup->Unit2UpIcon
                              : popup->Unit3UpIcon) = up->AddComponent<plat::Image>();
                }
                auto coins = child(frame, "CoinBox");
                popup->CoinText = child(coins, "CoinText")->AddComponent<plat::Text>();
                popup->CoinText->SetText("0");
                auto up = child(coins, "MoneyUpIcon");
                up->SetActive(false);
                popup->MoneyUpIcon = up->AddComponent<plat::Image>();
                const auto hidden = [&](std::string name) {
                    auto object = child(frame, std::move(name));
                    object->SetActive(false);
                    return object;
                };
                popup->RareExpMark = hidden("RareExpMark");
                popup->RareExpFrame = hidden("RareExpFrame");
                popup->RareExpText = hidden("RareExpText")->AddComponent<plat::Text>();
                popup->RareMoneyMark = hidden("RareMoneyMark");
                popup->RareMoneyFrame = hidden("RareMoneyFrame");
                popup->RareMoneyText = hidden("RareMoneyText")->AddComponent<plat::Text>();
                // A box: its own picture, then the closed lid and the item (the rare box one level deeper).
                const auto lidAndItem = [&](const plat::Ref<plat::GameObject>& box) {
                    child(box, "Closed")->AddComponent<plat::Image>();
                    auto item = child(box, "Item");
                    item->AddComponent<plat::Image>();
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
                rare->GetTransform()->SetLocalPosition({0, 60, 0});
                lidAndItem(rare);
                popup->OverlayImage = hidden("OverlayImage")->AddComponent<plat::Image>();
                popup->TresureBoxImage = hidden("TresureBoxImage")->AddComponent<plat::Image>();
                popup->ItemImage = hidden("ItemImage")->AddComponent<plat::Image>();
                popup->ItemGetImage = hidden("ItemGetImage")->AddComponent<plat::Image>();
                popup->Ok = child(root, "Ok")->AddComponent<plat::Button>();
                popup->Rematch = child(root, "Rematch")->AddComponent<plat::Button>();
                popup->Ok->SetInteractable(false);
                popup->Rematch->SetInteractable(false);
            }};
}
