#pragma once

// The executable's headless run of the start-up road. The input script acts as the player on the
// title's popups. Where "Home" is not registered yet, a stand-in prints the player summary and quits;
// where the real "Home" is registered, the run waits for its start to end and prints the home screen
// before the summary. With untilQuitEntry the run then goes on at home until the input script's quit
// entry ends it (the caller quits on it, then prints the summary); the stand-in always ends the run.
class MainRoad {
  public:
    static void Register(bool untilQuitEntry = false);
    // The loaded tables and the player summary, once, after home was reached.
    static void PrintSummary();
    // Whether the home scene was reached.
    static bool Reached();
};
