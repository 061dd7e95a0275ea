/*
 * Connects the boss side's routine interface to the tables and functions that hold the behaviour.
 * Most methods pass the boss and its kind to RunRoutine, while the ArashiKing buffs and the
 * NetBenkei counter go to functions of their own. Register must run before the battle scene loads,
 * since the set is handed over from the scene-loaded handler. It also declares the icons,
 * background and voice clips the bosses use.
 */
#include "battle/enemy/routines/BossRoutineSet.h"

#include <string>

#include "battle/BattleContent.h"
#include "battle/Seam.h"
#include "battle/enemy/BossController.h"
#include "battle/enemy/routines/RoutineKinds.h"
#include "platform/assets/Content.h"
#include "platform/core/SceneManager.h"

// Hands back the task of RunRoutine itself, so awaiting it awaits the whole routine; the methods
// below work alike.
plat::Task<> BossRoutineSet::BossNetBenkeiRoutine(BossController& boss) {
    return RunRoutine(boss, NetBenkeiKind());
}
plat::Task<> BossRoutineSet::BossMenheraRoutine(BossController& boss) {
    return RunRoutine(boss, MenheraKind());
}
plat::Task<> BossRoutineSet::BossMountRoutine(BossController& boss) {
    return RunRoutine(boss, MountKind());
}
plat::Task<> BossRoutineSet::BossNetabareRoutine(BossController& boss) {
    return RunRoutine(boss, NetabareKind());
}
plat::Task<> BossRoutineSet::BossBakuhaYokoku_S(BossController& boss) {
    return RunRoutine(boss, BakuhaYokokuSKind());
}
plat::Task<> BossRoutineSet::BossBakuhaYokoku_M(BossController& boss) {
    return RunRoutine(boss, BakuhaYokokuMKind());
}
plat::Task<> BossRoutineSet::BossBakuhaYokoku_L(BossController& boss) {
    return RunRoutine(boss, BakuhaYokokuLKind());
}
plat::Task<> BossRoutineSet::BossArashiKingRoutine(BossController& boss) {
    return RunRoutine(boss, ArashiKingKind());
}
// The five buff routines share one function and differ only in the number, 1 to 5.
plat::Task<> BossRoutineSet::BossArashiKing_Buff1_Routine(BossController& boss) {
    return ArashiKingSideEffect(boss, 1);
}
plat::Task<> BossRoutineSet::BossArashiKing_Buff2_Routine(BossController& boss) {
    return ArashiKingSideEffect(boss, 2);
}
plat::Task<> BossRoutineSet::BossArashiKing_Buff3_Routine(BossController& boss) {
    return ArashiKingSideEffect(boss, 3);
}
plat::Task<> BossRoutineSet::BossArashiKing_Buff4_Routine(BossController& boss) {
    return ArashiKingSideEffect(boss, 4);
}
plat::Task<> BossRoutineSet::BossArashiKing_Buff5_Routine(BossController& boss) {
    return ArashiKingSideEffect(boss, 5);
}
plat::Task<> BossRoutineSet::KingVelmora(BossController& boss) {
    return RunRoutine(boss, KingVelmoraKind());
}
// Runs the counter alone and not a full routine, so no kind is passed.
plat::Task<> BossRoutineSet::CO_NetBenkeiCounter2(BossController& boss) {
    return NetBenkeiCounter(boss);
}

void BossRoutinesContent::Register() {
    // Static, so the set outlives the scenes it is registered for.
    static BossRoutineSet routines;
    static plat::HandlerId hook = 0;
    auto& loaded = plat::SceneManager::SceneLoaded();
    // A repeated call first removes the earlier handler, so one scene load never registers the set
    // twice.
    if (hook) loaded.Remove(hook);
    hook = loaded.Add([](plat::Scene scene, plat::LoadSceneMode) {
        // Other scenes pass through this handler without effect.
        if (scene.Name() == BattleContent::kScene) Seam<IBossRoutines>::Register(routines);
    });
    plat::assets::Content::Instance().AddAtlasSprites(
        "BossAbilityIconAtlas",
        {"Ability_Stress", "Ability_Charge", "Ability_RouletteUP", "Ability_NoChange", "Ability_Counter",
         "Ability_Paralysis", "Ability_DamageUP", "Ability_Hide", "Ability_Add"});
    auto& content = plat::assets::Content::Instance();
    // The name must equal the one ShowBackground loads, or phase three goes on without its
    // picture.
    content.RegisterSprite("Back_ArashiKing", 1080, 1920);
    // The sample ArashiKing's voice set.
    for (const char* clip :
         {"Attack",          "VoAppear",       "VoDead",       "VoWin",        "VoDamage",          "VoAttack1",
          "VoAttack2",       "VoAttack3",      "VoAttack4",    "VoAttack5",    "VoCritical_Normal", "VoCritical_Super",
          "VoDeathblow",     "VoDeathblow2",   "VoDeathblow3", "VoDeathblow4", "VoCriticalWait",    "VoCriticalWait2",
          "VoCriticalWait3", "VoCriticalWait4"})
        content.RegisterClip(std::string("Sound/Boss1008/") + clip, 1.0f);
}
