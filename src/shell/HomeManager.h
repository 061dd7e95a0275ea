#pragma once

#include "foundation/SingletonManager.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

// The home scene's manager; one per home scene. So far only the canvas that the home screen's
// popups are placed under.
class HomeManager : public SingletonManager<HomeManager> {
  public:
    // The home canvas: parent of the popups that the home screen, the server-state check and the
    // feature screens open.
    plat::Ref<plat::Transform> _CanvasTransform;

  protected:
    // Unlike the other managers, no duplicate test when the scene starts.
    void Awake() override {}
};
