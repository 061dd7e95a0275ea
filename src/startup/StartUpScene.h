#pragma once

#include "data/master/MasterDataManager.h"
#include "foundation/AssetLoader.h"
#include "foundation/Loading.h"
#include "foundation/ScenarioManager.h"
#include "foundation/SoundManager.h"
#include "foundation/TapEffectManager.h"
#include "net/Connecting.h"
#include "net/ErrorManager.h"
#include "net/GameService.h"
#include "net/GameTime.h"
#include "platform/core/Ref.h"

// The objects the client starts with, and the content it ships. The executable and the game server
// fixture of the tests both start through here, so both see the same client.
class StartUpScene {
  public:
    // The process-wide objects, each kept across scene loads.
    struct Objects {
        plat::Ref<GameService> Service;  // with GameTime on the same object
        plat::Ref<GameTime> Clock;
        plat::Ref<::Connecting> Overlay;  // the connecting overlay
        plat::Ref<ErrorManager> Errors;   // holds the communication-error dialog once it has started
        plat::Ref<::Loading> LoadingOverlay;
        plat::Ref<TapEffectManager> TapEffects;
        plat::Ref<AssetLoader> Loader;
        plat::Ref<SoundManager> Sound;
        plat::Ref<MasterDataManager> Tables;
        plat::Ref<ScenarioManager> Scenario;
    };

    // Registers every folder's templates, resources and scenes, in the order of one table; a later
    // folder may replace what an earlier one registered.
    static void RegisterContent();
    // Makes the process-wide objects: the connection, the overlays, the tap effects, the asset loader,
    // the sound manager and the table loader. Run after the engine has started and the content is
    // registered; the first scene ("Logo") is loaded after them.
    static Objects Build();
};
