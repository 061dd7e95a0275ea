#pragma once

#include "foundation/Loading.h"
#include "net/Connecting.h"
#include "net/GameService.h"
#include "net/GameTime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// The objects the client starts with, and the content it ships. The executable and the game server
// fixture of the tests both start through here, so both see the same client.
class StartUpScene {
  public:
    struct Objects {
        plat::Ref<GameService> Service;  // with GameTime on the same object
        plat::Ref<GameTime> Clock;
        plat::Ref<::Connecting> Overlay;  // the connecting overlay
        plat::Ref<::Loading> LoadingOverlay;
        plat::Ref<plat::GameObject> Canvas;  // where the title's popups go
    };

    // Registers every folder's templates, resources and scenes, in the order of one table; a later
    // folder may replace what an earlier one registered.
    static void RegisterContent();
    // Makes the process-wide objects of the connection, the overlays and the tap effects, and the
    // canvas. Run after the engine has started and the content is registered.
    static Objects Build();
};
