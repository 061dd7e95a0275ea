#pragma once

// The result screens, the game-over popup, the battle menu and the drop fly-out, under their addresses.
class ResultsContent {
  public:
    static void Register();
};
