#pragma once

// Registers the foundation's templates ("SoundManager", "TapEffectManager", "TapEffect_Kelvo",
// "TapEffect_Tavisko", "TapEffect_Quimbel", "Loading") in the content registry, and packaged sample
// clips for the sound manager's tables where no clip is registered at that path yet.
class FoundationContent {
  public:
    static void Register();
};
