/*
 * Dresses one room card from its player record and the room table, then keeps its marks in step
 * with its toggle. Prefab builds the object tree and wires the references that Init later fills
 * with sprites. Init sets the first look from the open state and the level, then subscribes to the
 * toggle, and from then on toggle changes run Active or NonActive.
 */
#include "inn/HouseDetail.h"

#include <fmt/format.h>

#include <string>

#include "data/master/ClientHouseData.h"
#include "inn/HouseManager.h"
#include "party/PartyWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/reactive/Reactive.h"

namespace {

constexpr plat::Color kClosed{0.52f, 0.52f, 0.52f, 1};

void Enable(const plat::Ref<plat::Image>& image, bool on) {
    if (image) image->SetEnabled(on);
}

void Tint(const plat::Ref<plat::Image>& image, plat::Color color) {
    if (image) image->SetColor(color);
}

}  // namespace

plat::Task<> HouseDetail::Init(HouseData room) {
    plat::Ref<HouseDetail> self(this);
    data = room;
    const auto rooms = ClientHouseData::Instance();
    const auto row = rooms ? rooms->Find(data.HouseID) : nullptr;
    if (!row) {
        plat::log::Error(fmt::format("HouseDetail: room {} is not in the room table", data.HouseID));
        co_return;
    }
    const int maxLevel = row->MaxLevel;
    const std::string toggleSprite = row->ToggleSprite;
    if (auto house = HouseManager::Instance()) {
        if (toggle) toggle->SetGroup(house->TGroup);
        if (HouseMask) HouseMask->SetSprite(house->CardBoardMaskSprite);
    }
    const std::string atlas(HouseManager::kHouseAtlas);
    co_await party::SetSprite(House, atlas, toggleSprite);
    co_await party::SetSprite(Notice, atlas, kNoticeSprite);
    co_await party::SetSprite(Select, atlas, kSelectSprite);
    co_await party::SetSprite(Unit, kUnitAtlas, kUnitSprite);
    // The component can be destroyed while the sprites load, so self is tested before the marks
    // are touched.
    if (!self) co_return;
    Enable(Notice, false);
    Enable(Select, false);
    Enable(Unit, false);
    // A closed room is greyed and cannot be toggled. With a MaxLevel of 5, an open room at level 4
    // starts with the select mark, while one at level 5 gets the notice mark instead.
    if (!data.IsOpen) {
        if (toggle) toggle->SetInteractable(false);
        Tint(House, kClosed);
    } else if (data.Level < maxLevel) {
        Enable(Select, true);
        Tint(House, plat::Color::White());
    }
    if (data.Level == maxLevel) Enable(Notice, true);
    if (!toggle) co_return;
    // The first value reported is the state at subscription; skipping it keeps the look set above
    // until the toggle really changes.
    plat::ObserveEveryValueChanged(toggle, [](plat::Toggle& t) { return t.IsOn(); })
        .Skip(1)
        .Subscribe([self](bool on) {
            if (!self) return;
            if (on)
                self->Active();
            else
                self->NonActive();
        })
        .AddTo(this);
}

void HouseDetail::Active() {
    Enable(Select, true);
    Enable(Unit, true);
    Tint(House, plat::Color::White());
}

// The tint is left alone, so a room turned white by Active stays white.
void HouseDetail::NonActive() {
    Enable(Select, false);
    Enable(Unit, false);
}

plat::Template HouseDetail::Prefab() {
    return {std::string(kTemplate), [](plat::Ref<plat::GameObject> root) {
                auto detail = root->AddComponent<HouseDetail>();
                const auto image = [&](const char* name) {
                    return plat::GameObject::Create(name, root->GetTransform())->AddComponent<plat::Image>();
                };
                detail->HouseMask = image("HouseMask");
                detail->House = image("House");
                detail->Unit = image("Unit");
                detail->Notice = image("Notice");
                detail->Select = image("Select");
                detail->toggle = root->AddComponent<plat::Toggle>();
                // Set without notifying, so building the template raises no toggle change.
                detail->toggle->SetIsOnWithoutNotify(false);
            }};
}
