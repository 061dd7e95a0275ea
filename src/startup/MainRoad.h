#pragma once

#include <string>

// The executable's headless run of the start-up road. Where the first-run popups and the home scene
// are not registered yet, stand-ins act as the player would: the consent accepts the terms, the name
// popup sends the given name, and "Home" prints the player summary and quits. A consent template or a
// "Home" scene registered before Register is kept; the name stand-in replaces the addressed template.
class MainRoad {
  public:
    static void Register(std::string playerName);
    // Whether the home scene was reached, by the stand-in.
    static bool Reached();
};
