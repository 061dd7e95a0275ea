#pragma once

// The executable's headless run of the start-up road. The input script acts as the player on the
// title's popups; where the home scene is not registered yet, a stand-in "Home" prints the player
// summary and quits. A "Home" scene registered before Register is kept.
class MainRoad {
  public:
    static void Register();
    // Whether the home scene was reached, by the stand-in.
    static bool Reached();
};
