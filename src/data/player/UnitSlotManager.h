#pragma once

#include <vector>

#include "foundation/SingletonManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

// A scene manager of unit slots that the scene never fills: when its scene starts it waits, a frame at
// a time, for the held units, then looks up each one's master row and keeps nothing.
class UnitSlotManager : public SingletonManager<UnitSlotManager> {
  public:
    std::vector<plat::Ref<plat::GameObject>> UnitList;

    // True from the start until the held units have arrived and been looked up.
    bool IsWaitingForUnits() const { return waiting_.IsRunning(); }

  protected:
    void Start() override;

  private:
    plat::Routine LookUpUnits();

    plat::RoutineHandle waiting_;
};
