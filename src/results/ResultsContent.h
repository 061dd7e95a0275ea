#pragma once

// The result screens, the game-over popup, the battle menu and the drop fly-out, under their addresses.
class ResultsContent {
  public:
    // The system voices of a presented drop.
    static constexpr int kItemVoices[] = {16, 17, 19, 20, 21};

    static void Register();
};
