/*
 * Builds the object tree of a popup and hands its parts to PopupBase. Build comes first, since
 * AddButton needs the content object it returns.
 */
#include "foundation/PopupFrame.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

plat::Ref<plat::GameObject> PopupFrame::Build(plat::Ref<PopupBase> popup, const std::string& message) {
    auto root = popup->GetTransform();
    // The overlay is created before the content so that it is the earlier sibling under the root.
    auto overlay = plat::GameObject::Create("Overlay", root);
    auto blocker = overlay->AddComponent<plat::Image>();
    blocker->SetBlocksScreen(true);
    auto content = plat::GameObject::Create("Content", root);
    auto text = plat::GameObject::Create("Message", content->GetTransform())->AddComponent<plat::Text>();
    text->SetText(message);
    popup->Overlay = overlay;
    // OpenPopup and ClosePopup scale this object; left empty, they would skip the animation.
    popup->ContentRoot = content;
    return content;
}

plat::Ref<plat::Button> PopupFrame::AddButton(plat::Ref<plat::GameObject> content, std::string name,
                                              std::function<void()> onClick) {
    auto button = plat::GameObject::Create(std::move(name), content->GetTransform())->AddComponent<plat::Button>();
    button->Clicked().AddListener(std::move(onClick));
    return button;
}
