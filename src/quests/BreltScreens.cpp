/*
 * Switches panels when toggles are selected, and fills lists at start with template copies or
 * fixed names. Panels and templates left unset are skipped.
 */
#include "quests/BreltScreens.h"

#include "platform/core/Transform.h"

namespace brelt {

namespace {

void Set(const plat::Ref<plat::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

void Copies(const std::shared_ptr<plat::Template>& element, const plat::Ref<plat::Transform>& parent, int n) {
    if (!element) return;
    for (int i = 0; i < n; ++i) plat::Instantiate(*element, parent);
}

}  // namespace

void HomeDeck::SelectPutTabToggle() {
    Set(putPanel, true);
    Set(manualPanel, false);
}
void HomeDeck::SelectManualTabToggle() {
    Set(manualPanel, true);
    Set(putPanel, false);
}
void HomeDeck::SelectSkillToggle() {
    Set(skillPanel, true);
}
void HomeDeck::SelectGrowToggle() {
    // No panel belongs to this toggle; selecting it just hides the one that SelectSkillToggle
    // shows.
    Set(skillPanel, false);
}

void StageTabToggle::MainSelectToggle() {
    Set(MainPanel, true);
    Set(SpecialPanel, false);
}
void StageTabToggle::SpecialSelectToggle() {
    Set(SpecialPanel, true);
    Set(MainPanel, false);
}

void PictureBookList::Start() {
    if (!element) return;
    for (int i = 0; i < 15; ++i) {
        auto copy = plat::Instantiate(*element, GetTransform());
        // The labels run from No.0 to No.14; a copy without a text component stays unlabelled.
        if (auto text = copy->GetComponentInChildren<plat::Text>(true)) text->SetText("No." + std::to_string(i));
    }
}

void QuestList::Start() {
    Copies(element, GetTransform(), 5);
}

void QuestPopupDeck::Start() {
    Copies(element, GetTransform(), 1);
}

void StageListTest::Start() {
    // Appends the five names in order 15 times, 75 entries in all, after whatever the list already
    // holds.
    for (int round = 0; round < 15; ++round)
        for (const char* name : {"山", "海", "川", "草原", "森"}) stageList.emplace_back(name);
}

}  // namespace brelt
