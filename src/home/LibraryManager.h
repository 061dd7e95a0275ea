#pragma once

#include "foundation/SingletonManager.h"
#include "platform/async/Task.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

// The picture book: one cell per entry of units, weapons and enemies, collected ones with their
// icon, and a large image per list. It builds its lists when it first shows.
class LibraryManager : public SingletonManager<LibraryManager> {
  public:
    plat::Ref<plat::Transform> UnitContent, WeaponContent, EnemyContent;
    plat::Ref<plat::Image> UnitActiveImage, WeaponActiveImage, EnemyActiveImage;

    // Each builds one list afresh: a second build replaces the first one's cells.
    plat::Task<> UnitInit();
    plat::Task<> WeaponInit();
    plat::Task<> EnemyInit();
    plat::Task<> UnitActive(int unitID);
    plat::Task<> WeaponActive(int weaponID);
    plat::Task<> EnemyActive(int EnemyID);

  protected:
    void OnEnable() override;

  private:
    plat::Task<> Build();
    bool built_ = false;
};

// The three list buttons of the picture book.
class PictureBookListSelect : public plat::Component {
  public:
    plat::Ref<plat::GameObject> CharacterList, WeaponList, EnemyList;

    void SelectCharacter() { Show(CharacterList); }
    void SelectWeapon() { Show(WeaponList); }
    void SelectEnemy() { Show(EnemyList); }

  private:
    void Show(const plat::Ref<plat::GameObject>& list);
};
