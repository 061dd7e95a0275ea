#pragma once

#include <string>
#include <string_view>

#include "platform/async/Task.h"

// The sign-in order of the title, run as the client's main job until the title scene exists: the start-up
// check, the anonymous sign-in, the registration of a device without an account, the server sign-in, the
// terms and the first name on a first run, the server clock, the login snapshot and the stone balance.
// Needs the connection's objects (GameService with GameTime, Connecting, Loading) in the scene.
class SignInRoad {
  public:
    enum class End {
        SignedIn,       // the player state is filled
        Maintenance,    // the server is in maintenance
        NewVersion,     // the server expects another client version
        NoStartUp,      // the start-up check failed
        NoUser,         // the authentication service signed nobody in
        NotRegistered,  // the registration failed: nothing was saved
        Rejected,       // the server rejected the saved auth token: the invalid-sign-in popup is open
        AuthFailed,     // the server sign-in failed otherwise
        NoServerTime,
        NoSnapshot,
        NoBalance,
    };

    // The first run's player name, in place of the name popup.
    static constexpr std::string_view kDefaultName = "ゲスト";

    static plat::Task<End> Run(std::string playerName = std::string(kDefaultName));
    // The client's main job: the road, then the player summary or why the road ended on the console.
    // A rejected sign-in presses the popup's one button. Resolves to the exit status, 0 when signed in.
    static plat::Task<int> RunMainJob(std::string playerName);

    // What the end means, for the console.
    static std::string_view Describe(End end);
};
