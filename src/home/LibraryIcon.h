#pragma once

#include <memory>
#include <string_view>

#include "data/player/UnitData.h"
#include "data/player/WeaponData.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

// Never created: only the type of an enemy cell's unset member.
struct EnemyData {
    std::int32_t EnemyId = 0;
};

// The picture book's cells. A collected entry's cell shows its icon and, tapped, the entry in its
// list's large image; the others stay blank and do nothing.
class LibraryUnitIcon : public plat::Component {
  public:
    static constexpr std::string_view kTemplate = "LibraryUnitIcon";
    plat::Ref<plat::Button> _Button;
    plat::Ref<plat::Image> UnitFrame, UnitIcon, AttributeFrame, AttributeIcon;
    int UnitID = 0;
    std::shared_ptr<UnitData> _Unit;

    plat::Task<> Init(int libraryUID);
    static plat::Template Prefab();
};

class LibraryWeaponIcon : public plat::Component {
  public:
    static constexpr std::string_view kTemplate = "LibraryWeaponIcon";
    plat::Ref<plat::Button> _Button;
    plat::Ref<plat::Image> WeaponFrameImage, WeaponImage;
    int WeaponID = 0;
    std::shared_ptr<WeaponData> _Weapon;

    plat::Task<> Init(int libraryWID);
    static plat::Template Prefab();
};

class LibraryEnemyIcon : public plat::Component {
  public:
    static constexpr std::string_view kTemplate = "LibraryEnemyIcon";
    plat::Ref<plat::Button> _Button;
    plat::Ref<plat::Image> EnemyFrame, EnemyIcon, AttributeFrame, AttributeIcon;
    int EnemyID = 0;
    std::shared_ptr<EnemyData> _Enemy;

    // The id is a picture-book enemy id.
    plat::Task<> Init(int libraryUID);
    static plat::Template Prefab();
};
