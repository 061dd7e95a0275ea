/*
 * Lays out a fixed row of template copies when the component starts, and registers a nested
 * template that supplies the component with the item it copies.
 */
#include "gacha/GachaScrollController.h"

#include <fmt/format.h>

#include <memory>
#include <string>

#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"

void GachaScrollController::Start() {
    if (!content) {
        plat::log::Error(fmt::format("{}: no template to place", GetGameObject()->Name()));
        return;
    }
    for (int i = 0; i < kCopies; ++i) {
        auto copy = plat::Instantiate(*content, GetTransform())->GetTransform();
        // The offset is the copy's own width times its index: at width 1080 the copies sit at x 0,
        // 1080 and 2160.
        copy->SetAnchoredPosition({copy->SizeDelta().x * static_cast<float>(i), 0});
    }
}

void GachaScrollController::Register() {
    plat::assets::Content::Instance().RegisterTemplate(
        plat::Template{std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                           // Content is assigned as the component is added, because Start needs it
                           // and otherwise only logs an error.
                           root->AddComponent<GachaScrollController>()->content = std::make_shared<plat::Template>(
                               plat::Template{std::string(kItemTemplate), [](plat::Ref<plat::GameObject> item) {
                                                  item->GetTransform()->SetSizeDelta({1080, 540});
                                                  item->AddComponent<plat::Image>();
                                              }});
                       }});
}
