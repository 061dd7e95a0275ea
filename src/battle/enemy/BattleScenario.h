#pragma once

#include <cstdint>

#include "battle/EnemySide.h"
#include "battle/enemy/BossRoutines.h"
#include "platform/async/Task.h"
#include "platform/base/Event.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/input/TapGesture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The boss lines of the battle scene: the intros the player taps through before the fight, and the short
// timed lines bosses speak during it. Registers itself as the scene's intro talks and boss talks.
class BattleScenario : public plat::Component, public IBattleScenario, public IBossTalks {
  public:
    plat::Ref<plat::GameObject> Overlay;
    plat::Ref<plat::GameObject> Olbrin;
    plat::Ref<plat::GameObject> UnitWindow;
    plat::Ref<plat::GameObject> EnemyWindow;
    plat::Ref<plat::Image> OverlayImage;
    plat::Ref<plat::Text> UnitText;
    plat::Ref<plat::Text> EnemyText;
    plat::Ref<plat::TapGesture> tapGesture;
    plat::HandlerId handler = 0;

    // Everything hidden, texts empty, both windows at rest.
    void Reset();

    // Intro lines: each waits for a tap; the last tap starts the battle.
    void BossMount1() override { ShowTapped(0); }
    void BossMount2() { ShowTapped(1); }
    void BossMount3() { ShowTapped(2); }
    void BossMenhera1() override { ShowTapped(3); }
    void BossMenhera2() { ShowTapped(4); }
    void BossNetabare1() override { ShowTapped(5); }
    void BossNetabare2() { ShowTapped(6); }
    void BossNetBenkei1() override { ShowTapped(7); }
    void BossNetBenkei2() { ShowTapped(8); }
    void BossArashiKing1() override { ShowTapped(9); }
    void BossArashiKing2() { ShowTapped(10); }
    void BossArashiKing3() { ShowTapped(11); }

    // Timed lines: each completes when it (and its follow-up) has been shown for its time.
    plat::Task<> BossMountBuff() { return ShowTimed(0); }
    plat::Task<> BossMenheraBuff() { return ShowTimed(1); }
    plat::Task<> BossBakuhaYokoku_S1() override { return ShowTimed(2); }
    plat::Task<> BossBakuhaYokoku_S2() { return ShowTimed(3); }
    plat::Task<> BossBakuhaYokoku_M1() override { return ShowTimed(4); }
    plat::Task<> BossBakuhaYokoku_M2() { return ShowTimed(5); }
    plat::Task<> BossNetabareP2() { return ShowTimed(6); }
    plat::Task<> BossNetabareP3() { return ShowTimed(7); }
    plat::Task<> BossArashiKingP2_1() { return ShowTimed(8); }
    plat::Task<> BossArashiKingP2_2() { return ShowTimed(9); }
    plat::Task<> BossArashiKingP3_1() { return ShowTimed(10); }
    plat::Task<> BossArashiKingP3_2() { return ShowTimed(11); }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void ShowTapped(int line);
    plat::Task<> ShowTimed(int line);
    void Open();
};
