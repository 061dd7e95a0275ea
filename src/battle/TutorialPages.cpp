/*
 * Ends a tutorial page: the battle is set going first and the page destroyed last, and a step
 * whose object is missing is skipped without stopping the others.
 */
#include "battle/TutorialPages.h"

#include "battle/BattleManager.h"
#include "battle/EnemySide.h"
#include "battle/Seam.h"
#include "battle/UnitManager.h"

void TutorialPages::CloseAttribute(plat::Ref<plat::GameObject> page) {
    if (auto battle = BattleManager::Instance()) battle->BStart();
    if (page) plat::Destroy(page);
}

void TutorialPages::CloseBattle(plat::Ref<plat::GameObject> page) {
    if (auto battle = BattleManager::Instance()) battle->StateChange(BattleState::Play);
    if (page) plat::Destroy(page);
}

void TutorialPages::CloseRoulette(plat::Ref<plat::GameObject> page) {
    if (auto battle = BattleManager::Instance()) battle->StateChange(BattleState::Play);
    // Unfreezing gives each figure the speed StopAnimation picks from the clip name it saved when
    // it was frozen.
    if (auto units = UnitManager::Instance(); units && units->ActiveUnit) units->ActiveUnit->StopAnimation(false);
    if (auto* trainers = Seam<ITrainerManager>::Find(); trainers && trainers->ActiveTrainer)
        trainers->ActiveTrainer->StopAnimation(false);
    if (page) plat::Destroy(page);
}
