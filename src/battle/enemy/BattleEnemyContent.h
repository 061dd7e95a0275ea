#pragma once

// The enemy side's templates, figures, effects, sprites and clips, registered with the content registry.
class BattleEnemyContent {
  public:
    static void Register();
};
