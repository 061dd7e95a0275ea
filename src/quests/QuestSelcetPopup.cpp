#include "quests/QuestSelcetPopup.h"

#include "platform/nav/PopupManager.h"
#include "platform/nav/UIPopup.h"

void QuestSelcetPopup::PopupShow() {
    // An unknown name is logged by the manager and shows nothing.
    if (auto popup = plat::PopupManager::GetPopup(PopupName)) popup->Show(false);
}
