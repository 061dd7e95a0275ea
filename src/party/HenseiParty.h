#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "data/master/ClientWeaponData.h"
#include "data/player/PartyData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/input/GestureArgs.h"
#include "platform/input/TapGesture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

// The view of one party: three units with their figures and three weapon slots with the change their
// abilities bring. Weapon slot k goes with unit slot k. Tapping a slot opens its pick page.
class HenseiParty : public plat::Component {
  public:
    static constexpr int kSlots = 3;

    // Unit slot k; its objects are named "Unit<k>…" in the scene ("Unit1FrameImage").
    struct UnitSlot {
        plat::Ref<plat::GameObject> Object;  // "Unit<k>", carries the tap gesture
        plat::Ref<plat::Image> FrameImage, Image, AttributeFrameImage, AttributeImage, TypeImage;
        plat::Ref<plat::Text> NameText, LevelText, StatusStrangthText, StatusLevelText, StatusHpText, StatusHp2Text,
            StatusHealText, StatusHeal2Text, StatusPowerText, StatusPower2Text, StatusSpeedText, StatusSpeed2Text;
        plat::Ref<plat::Toggle> Toggle;
        std::int64_t SN = 0;
        std::int32_t ID = 0;  // master UnitID
        int Hp = 0;
        int Attack = 0;
        float Speed = 0;
        float Recover = 0;
        int RecoverRate = 0;
    };
    struct WeaponSlot {
        plat::Ref<plat::GameObject> Object;  // "Weapon<k>"
        plat::Ref<plat::Image> FrameImage, Image, Star;
        std::int64_t SN = 0;  // 0 after a removal
    };

    std::array<UnitSlot, kSlots> Units;
    std::array<WeaponSlot, kSlots> Weapons;

    // Fills the whole view from the party and hides it. A unit that is not held or a missing master row
    // fails the fill.
    plat::Task<> Init(std::shared_ptr<PartyData> party);
    // The star of weapon slot 1 to 3; any other number does nothing.
    plat::Task<> InitWeaponStar(const ClientWeaponData::Data& row, int weaponNo);
    static plat::Task<> InitWeaponStar(const ClientWeaponData::Data& row, plat::Ref<plat::Image> star);
    // The four change texts of unit slot no (1 to 3) from the weapon's ability; no row: all neutral.
    void AddStatus(int no, const ClientWeaponData::Data* weaponDetail);
    void TappedHandle(plat::Ref<plat::TapGesture> sender, const plat::GestureArgs& args);
    // Puts one unit into slot targetNo (0 to 2) of the view and of the player's current party: its pictures,
    // name, slot number and level, without its figures. Another slot number changes nothing.
    plat::Task<> Change(std::int64_t unitSN, int targetNo, int currentPartyNo);

    // Tap targets of a fresh view: gestures on the six slot objects.
    static plat::Ref<HenseiParty> Build(const plat::Ref<plat::GameObject>& object);

  private:
    plat::Task<> FillUnit(int k, std::int64_t unitSN);
    plat::Task<> FillWeapon(int k, std::int64_t weaponSN);

    bool subscribed_ = false;
};
