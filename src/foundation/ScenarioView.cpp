/*
 * Holds automatic page advance while the skip window is open, then restores it or skips the story.
 */
#include "foundation/ScenarioView.h"

void ScenarioView::SkipWindowPopup() {
    // Read before it is switched off, so that SkipClose can put it back.
    skipAutoCheck = engine->IsAutoPage();
    engine->SetAutoPage(false);
    SkipWindow->SetActive(true);
}

void ScenarioView::SkipScenario() {
    engine->JumpScenario("SkipScenario");
    engine->MarkScenarioEnded();
    SkipWindow->SetActive(false);
}

void ScenarioView::SkipClose() {
    engine->SetAutoPage(skipAutoCheck);
    SkipWindow->SetActive(false);
}
