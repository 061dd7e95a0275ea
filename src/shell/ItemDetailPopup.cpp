/*
 * Shows one item row in a popup, from its first growth to its own destruction. The template builds
 * the widgets at zero scale and wires the close button. Init then writes the texts, loads two
 * sprites one after the other and grows the popup last, so it appears already filled. Close
 * shrinks it again and destroys the object.
 */
#include "shell/ItemDetailPopup.h"

#include <string>

#include "data/master/ConstData.h"
#include "foundation/AtlasManager.h"
#include "foundation/TweenExt.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"

namespace {

constexpr float kOpenSeconds = 0.2f;
constexpr float kCloseSeconds = 0.1f;

template <class T>
plat::Ref<T> Widget(const plat::Ref<plat::GameObject>& parent, std::string name) {
    return plat::GameObject::Create(std::move(name), parent->GetTransform())->AddComponent<T>();
}

}  // namespace

plat::Task<> ItemDetailPopup::Init(const ClientItemData::Data& item, int remain, int total) {
    // The row may belong to a table that is reloaded while the sprites load.
    const ClientItemData::Data row = item;
    if (Name) Name->SetText(row.Name);
    if (Desc) Desc->SetText(row.Desc);
    // Tested after each sprite load, because the popup can be destroyed during the wait and its
    // members must not be touched then.
    plat::Ref<ItemDetailPopup> self(this);
    auto mark =
        AtlasManager::Get(std::string(ConstData::CommonIconAtlas), std::string(ConstData::RarerityIcon(row.Rarerity)));
    auto markSprite = co_await mark;
    if (!self) co_return;
    if (Rarerity) Rarerity->SetSprite(markSprite);
    // Object type 21 takes its icon from the weapon atlas and skips the counts below, matching the
    // choice in TemplateFor.
    const bool weapon = row.ObjectType == kWeaponObjectType;
    auto icon =
        AtlasManager::Get(std::string(weapon ? ConstData::WeaponIconAtlas : ConstData::ItemIconAtlas), row.Thumbnail);
    auto iconSprite = co_await icon;
    if (!self) co_return;
    if (Item) Item->SetSprite(iconSprite);
    // With remain 0 neither text is written, even if total is 5; both keep what the template gave
    // them.
    if (!weapon && remain > 0) {
        if (Remain) Remain->SetText(std::to_string(remain));
        if (Total) Total->SetText(std::to_string(total));
    }
    auto open = plat::Tweens::Scale(GetTransform(), 1, kOpenSeconds);
    co_await TweenExt::GetAwaiter(open);
}

void ItemDetailPopup::Close() {
    // A second click during the shrink is ignored; the flag is never reset, since the object ends
    // with the closing.
    if (closing_) return;
    closing_ = true;
    Closing().Forget();
}

plat::Task<> ItemDetailPopup::Closing() {
    plat::Ref<ItemDetailPopup> self(this);
    auto shrink = plat::Tweens::Scale(GetTransform(), 0, kCloseSeconds);
    co_await TweenExt::GetAwaiter(shrink);
    // The object may already have been destroyed by something else while the tween ran.
    if (self) plat::Destroy(self->GetGameObject());
}

plat::Template ItemDetailPopup::Prefab(std::string_view name) {
    return {std::string(name), [](plat::Ref<plat::GameObject> root) {
                // Zero width and height hide the popup until Init scales it to 1.
                root->GetTransform()->SetLocalScale({0, 0, 1});
                auto popup = root->AddComponent<ItemDetailPopup>();
                popup->Item = Widget<plat::Image>(root, "Item");
                popup->Rarerity = Widget<plat::Image>(root, "Rarerity");
                popup->Name = Widget<plat::Text>(root, "Name");
                popup->Desc = Widget<plat::Text>(root, "Desc");
                popup->Remain = Widget<plat::Text>(root, "Remain");
                popup->Total = Widget<plat::Text>(root, "Total");
                auto close = Widget<plat::Button>(root, "CloseButton");
                plat::Ref<ItemDetailPopup> self = popup;
                close->Clicked().AddListener([self] {
                    if (self) self->Close();
                });
            }};
}
