/*
 * Lets the player pick a held unit and make it the profile's unit. Init builds the cells, and a
 * tapped cell writes its unit into _SelectUnit. Ok checks that choice and hands it to Change,
 * which asks the server first and touches the local player, the pictures and the name after the
 * server has accepted. changing_ turns further presses of OK away while a request is under way.
 */
#include "home/ProfileFavoriteChangeUnitPopUp.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <string>

#include "data/master/ClientUnitData.h"
#include "data/player/PlayerData.h"
#include "data/player/UserManager.h"
#include "foundation/AtlasManager.h"
#include "home/ProfileFavoriteUnitIcon.h"
#include "net/OrFailed.h"
#include "net/PartyUnitService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/HomeManager.h"

void ProfileFavoriteChangeUnitPopUp::Init() {
    // With no choice, OK does nothing until a cell has been tapped.
    _SelectUnit = nullptr;
    // The profile layout's FavoriteUnitIcon object is a plain object, not a template: the cells
    // are made from their own.
    const plat::Template cellTemplate = ProfileFavoriteUnitIcon::Prefab();
    // The listeners and cells hold this reference and test it before use, as they may outlive the
    // popup. Init appends without clearing, so it is meant to run once per popup.
    const plat::Ref<ProfileFavoriteChangeUnitPopUp> self(this);
    for (const auto& unit : UserManager::Units) {
        if (!unit) continue;
        auto cell = plat::Instantiate(cellTemplate, Content);
        if (auto icon = cell->GetComponent<ProfileFavoriteUnitIcon>()) icon->Init(unit, self);
    }
    if (OK)
        OK->Clicked().AddListener([self] {
            if (self) self->Ok();
        });
    if (CLOSE)
        CLOSE->Clicked().AddListener([self] {
            if (self) self->Close();
        });
}

void ProfileFavoriteChangeUnitPopUp::Ok() {
    if (!_SelectUnit || changing_) return;
    // The unit already shown needs no request; the popup stays open. This compares UnitID, so
    // another copy of the same unit counts as the current one.
    if (UserManager::Player && _SelectUnit->UnitID == UserManager::Player->ProfileUnit) return;
    // The held check goes by UnitSN instead, which tells copies apart: the unit may have left the
    // list since its cell was built.
    const auto sn = _SelectUnit->UnitSN;
    if (std::none_of(UserManager::Units.begin(), UserManager::Units.end(),
                     [sn](const auto& unit) { return unit && unit->UnitSN == sn; })) {
        plat::log::Error(fmt::format("ProfileFavoriteChangeUnitPopUp: unit {} is no longer held", _SelectUnit->UnitSN));
        return;
    }
    Change(_SelectUnit).Forget();
}

// A change the server did not take changes nothing; the popup stays for another try.
plat::Task<> ProfileFavoriteChangeUnitPopUp::Change(std::shared_ptr<UnitData> unit) {
    // The unit is a by-value parameter, so a tap during the request can change _SelectUnit without
    // changing what is stored below.
    changing_ = true;
    plat::Ref<ProfileFavoriteChangeUnitPopUp> self(this);
    auto change = Service::OrFailed(Service::FavoriteUnitChange(unit->UnitID));
    const auto changed = co_await change;
    if (!self) co_return;
    // Cleared before the result is looked at, so that a refused request leaves OK usable again.
    changing_ = false;
    if (!changed) co_return;
    if (UserManager::Player) UserManager::Player->ProfileUnit = unit->UnitID;
    const auto table = ClientUnitData::Instance();
    const auto row = table ? table->Find(unit->UnitID) : MasterRef<ClientUnitData::Data>();
    if (row) {
        // Stays null when loading fails; the old pictures then remain, while the name is still
        // updated and the popup still closes.
        std::shared_ptr<plat::Sprite> standing;
        try {
            auto get = AtlasManager::Get(row->Atlas, row->Standing);
            standing = co_await get;
        } catch (const std::exception& e) {
            plat::log::Error(fmt::format("ProfileFavoriteChangeUnitPopUp: no standing {} in {} ({})", row->Standing,
                                         row->Atlas, e.what()));
        }
        if (auto home = HomeManager::Instance()) {
            if (standing) {
                if (home->Unit) home->Unit->SetSprite(standing);
                if (home->pUnit) home->pUnit->SetSprite(standing);
            }
            if (home->pUnitName) home->pUnitName->SetText(row->Name);
        }
    } else {
        plat::log::Error(fmt::format("ProfileFavoriteChangeUnitPopUp: no unit row {}", unit->UnitID));
    }
    // Tested again because the popup may have been destroyed while the picture was loading.
    if (self) plat::Destroy(GetGameObject());
}

void ProfileFavoriteChangeUnitPopUp::Close() {
    plat::Destroy(GetGameObject());
}

plat::Template ProfileFavoriteChangeUnitPopUp::Prefab() {
    return {"FavoriteUnit", [](plat::Ref<plat::GameObject> root) {
                auto popup = root->AddComponent<ProfileFavoriteChangeUnitPopUp>();
                const auto parent = root->GetTransform();
                plat::GameObject::Create("Overlay", parent)->AddComponent<plat::Image>()->SetBlocksScreen(true);
                popup->Content = plat::GameObject::Create("Content", parent)->GetTransform();
                popup->OK = plat::GameObject::Create("OK", parent)->AddComponent<plat::Button>();
                popup->CLOSE = plat::GameObject::Create("CLOSE", parent)->AddComponent<plat::Button>();
            }};
}
