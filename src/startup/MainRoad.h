#pragma once

#include <string>

// The executable's headless run of the start-up road. Where the first-run popups and the home scene
// are not registered yet, stand-ins act as the player would: the consent accepts the terms, the name
// popup sends the given name, and "Home" prints the player summary and quits. A consent template registered
// before Register is kept; the name stand-in replaces the addressed template. Where the real "Home" is
// registered, the run waits for its start to end and prints the home screen before the summary.
class MainRoad {
  public:
    static void Register(std::string playerName);
    // Whether the home scene was reached.
    static bool Reached();
};
