#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "data/master/ClientUnitData.h"
#include "data/master/ConstData.h"
#include "data/player/UnitData.h"
#include "foundation/AtlasManager.h"
#include "platform/async/Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// Small steps that the party screens repeat on their widgets; an absent widget is passed over.
namespace party {

// The atlas sprite into the image; the image is looked at again after the load.
inline plat::Task<> SetSprite(plat::Ref<plat::Image> image, std::string_view atlas, std::string_view sprite) {
    auto get = AtlasManager::Get(std::string(atlas), std::string(sprite));
    auto loaded = co_await get;
    if (image) image->SetSprite(std::move(loaded));
}

inline void SetText(const plat::Ref<plat::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

template <class C>
void Show(const plat::Ref<C>& widget, bool shown) {
    if (widget) widget->GetGameObject()->SetActive(shown);
}

inline void Show(const plat::Ref<plat::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

template <class C>
void Enable(const plat::Ref<C>& widget, bool enabled) {
    if (widget) widget->SetEnabled(enabled);
}

// The sprite name an image shows, or empty.
inline std::string SpriteName(const plat::Ref<plat::Image>& image) {
    return image && image->GetSprite() ? image->GetSprite()->Name() : std::string();
}

// A new child object with one widget, for the templates built in code.
template <class T>
plat::Ref<T> Widget(const plat::Ref<plat::GameObject>& parent, std::string name, bool active = true) {
    auto child = plat::GameObject::Create(std::move(name), parent->GetTransform());
    child->SetActive(active);
    return child->AddComponent<T>();
}

inline plat::Ref<plat::GameObject> Child(const plat::Ref<plat::GameObject>& parent, std::string name,
                                         bool active = true) {
    auto child = plat::GameObject::Create(std::move(name), parent->GetTransform());
    child->SetActive(active);
    return child;
}

// A unit cell's look, the same in the pick list and in the catalog: frames, icon, element, type, level and
// awakening.
template <class Cell>
plat::Task<> ShowUnitCell(Cell& cell, const UnitData& unit, const ClientUnitData::Data& row) {
    co_await SetSprite(cell.UnitFrame, ConstData::CommonIconAtlas, ConstData::UnitRarerityFrame(row.Rarerity));
    co_await SetSprite(cell.UnitIcon, ConstData::UnitIconAtlas, row.Thumbnail);
    co_await SetSprite(cell.AttributeFrame, ConstData::CommonIconAtlas,
                       ConstData::AttributeRarerityFrame(row.Rarerity));
    co_await SetSprite(cell.AttributeIcon, ConstData::CommonIconAtlas, ConstData::AttributeRarerityIcon(row.Element));
    co_await SetSprite(cell.TypeIcon, ConstData::TypeIconAtlas, ConstData::BattleTypeIcon(row.BattleType));
    SetText(cell.LevelText, std::to_string(unit.Level));
    SetText(cell.AwakeningText, std::to_string(unit.Awakening));
}

}  // namespace party
