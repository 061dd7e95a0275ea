#pragma once

#include "foundation/SingletonManager.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

// The home scene's manager; one per home scene. So far the canvas that the home screen's popups are
// placed under and the texts that show the player's name.
class HomeManager : public SingletonManager<HomeManager> {
  public:
    // The home canvas: parent of the popups that the home screen, the server-state check and the
    // feature screens open.
    plat::Ref<plat::Transform> _CanvasTransform;
    // The header's player name.
    plat::Ref<plat::Text> Name;
    // The profile's player name.
    plat::Ref<plat::Text> pName;

  protected:
    // Unlike the other managers, no duplicate test when the scene starts.
    void Awake() override {}
};
