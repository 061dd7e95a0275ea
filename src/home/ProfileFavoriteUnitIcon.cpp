/*
 * Fills one cell of the favourite-unit list and makes a tap on it the popup's choice. Init starts
 * Fill without waiting, so a list of cells fills concurrently with the rest of the screen. Fill
 * finds the unit's table row, loads the four pictures one after another and connects the button
 * last.
 */
#include "home/ProfileFavoriteUnitIcon.h"

#include <fmt/format.h>

#include <exception>
#include <string>

#include "data/master/ClientUnitData.h"
#include "data/master/ConstData.h"
#include "foundation/AtlasManager.h"
#include "home/ProfileFavoriteChangeUnitPopUp.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"

namespace {

// The image may be destroyed during the load, hence the test after the await. The two views are
// read again in the catch, so their text must live until the task ends; awaiting the call in the
// same expression keeps temporaries alive that long.
plat::Task<> SetSprite(plat::Ref<plat::Image> image, std::string_view atlas, std::string_view sprite) {
    try {
        auto get = AtlasManager::Get(std::string(atlas), std::string(sprite));
        auto loaded = co_await get;
        if (image) image->SetSprite(std::move(loaded));
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("ProfileFavoriteUnitIcon: no sprite {} in {} ({})", sprite, atlas, e.what()));
    }
}

}  // namespace

void ProfileFavoriteUnitIcon::Init(std::shared_ptr<UnitData> unit, plat::Ref<ProfileFavoriteChangeUnitPopUp> pop) {
    Fill(std::move(unit), std::move(pop)).Forget();
}

plat::Task<> ProfileFavoriteUnitIcon::Fill(std::shared_ptr<UnitData> unit,
                                           plat::Ref<ProfileFavoriteChangeUnitPopUp> pop) {
    const auto table = ClientUnitData::Instance();
    const auto row = table ? table->Find(unit->UnitID) : MasterRef<ClientUnitData::Data>();
    // Without a row the cell keeps its blank images and its button gets no listener, so the unit
    // cannot be chosen.
    if (!row) {
        plat::log::Error(fmt::format("ProfileFavoriteUnitIcon: no unit row {}", unit->UnitID));
        co_return;
    }
    plat::Ref<ProfileFavoriteUnitIcon> self(this);
    co_await SetSprite(UnitFrame, ConstData::CommonIconAtlas, ConstData::UnitRarerityFrame(row->Rarerity));
    co_await SetSprite(UnitIcon, ConstData::UnitIconAtlas, row->Thumbnail);
    co_await SetSprite(AttributeFrame, ConstData::CommonIconAtlas, ConstData::AttributeRarerityFrame(row->Rarerity));
    co_await SetSprite(AttributeIcon, ConstData::CommonIconAtlas, ConstData::AttributeRarerityIcon(row->Element));
    if (!self) co_return;
    _Unit = unit;
    // Connected after the picture loads have been tried, whether or not they succeeded, as
    // SetSprite catches its errors. The listener shares ownership of the unit and tests the popup
    // at each tap.
    if (_Button)
        _Button->Clicked().AddListener([pop, unit] {
            if (pop) pop->_SelectUnit = unit;
        });
}

plat::Template ProfileFavoriteUnitIcon::Prefab() {
    return {std::string(kTemplate), [](plat::Ref<plat::GameObject> object) {
                auto icon = object->AddComponent<ProfileFavoriteUnitIcon>();
                // The button sits on the cell's root object, beside the component, while the
                // images are children.
                icon->_Button = object->AddComponent<plat::Button>();
                const auto parent = object->GetTransform();
                icon->UnitFrame = plat::GameObject::Create("UnitFrame", parent)->AddComponent<plat::Image>();
                icon->UnitIcon = plat::GameObject::Create("UnitIcon", parent)->AddComponent<plat::Image>();
                icon->AttributeFrame = plat::GameObject::Create("AttributeFrame", parent)->AddComponent<plat::Image>();
                icon->AttributeIcon = plat::GameObject::Create("AttributeIcon", parent)->AddComponent<plat::Image>();
            }};
}
