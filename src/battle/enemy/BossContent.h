#pragma once

// The boss side's templates, figures, effects and sprites, registered with the content registry.
class BossContent {
  public:
    static void Register();
};
