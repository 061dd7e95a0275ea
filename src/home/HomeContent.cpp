/*
 * Registers the templates of the present box and the mission rows, the item icon atlas and the
 * builder of the mission page. Mission creates the page's tabs and lists and hands them to an
 * AchievementManager, which later fills them with copies of the AchieveDetail template registered
 * here.
 */
#include "home/HomeContent.h"

#include <string>
#include <vector>

#include "data/master/ConstData.h"
#include "home/AchieveDetail.h"
#include "home/AchievementManager.h"
#include "home/PresentDetail.h"
#include "home/PresentManager.h"
#include "party/PartyWidgets.h"
#include "platform/assets/Content.h"
#include "platform/core/GameObject.h"
#include "shell/ShellContent.h"
#include "shell/UIManager.h"

namespace {

// The three tabs of the page "Mission" with their lists; the manager builds them when the page first shows.
void Mission(const HomePage& page) {
    if (page.Page->GetComponent<AchievementManager>()) return;  // a content registered twice builds once
    auto tabs = party::Child(page.Page, "Tabs");
    // The three arrays run in step with names: index 1 holds AchieveToggle, AchieveObj and the
    // "Content" inside that page.
    plat::Ref<plat::Toggle> toggles[3];
    plat::Ref<plat::GameObject> pages[3];
    plat::Ref<plat::Transform> contents[3];
    const char* names[] = {"Daily", "Achieve", "Event"};
    for (int i = 0; i < 3; ++i) {
        toggles[i] = party::Widget<plat::Toggle>(tabs, std::string(names[i]) + "Toggle");
        // The daily tab alone starts on. Setting it without notice is enough, since the manager's
        // ToggleInit passes each toggle's first value on to its page.
        toggles[i]->SetIsOnWithoutNotify(i == 0);
        pages[i] = party::Child(page.Page, std::string(names[i]) + "Obj");
        contents[i] = party::Child(pages[i], "Content")->GetTransform();
    }
    auto manager = page.Page->AddComponent<AchievementManager>();
    // The indices must follow the order of names, or a tab would switch another tab's page.
    manager->DailyToggle = toggles[0];
    manager->AchieveToggle = toggles[1];
    manager->EventToggle = toggles[2];
    manager->DailyObj = pages[0];
    manager->AchieveObj = pages[1];
    manager->EventObj = pages[2];
    manager->DailyContent = contents[0];
    manager->AchieveContent = contents[1];
    manager->EventContent = contents[2];
}

}  // namespace

void HomeContent::Register() {
    auto& content = plat::assets::Content::Instance();
    content.RegisterTemplate(PresentManager::Prefab());
    content.RegisterTemplate(PresentDetail::Prefab());
    // AchievementManager loads this template by its name, so it has to be registered before the
    // mission page first shows.
    content.RegisterTemplate(AchieveDetail::Prefab());
    // Registered under the master data's atlas name, with the sprite names it offers.
    content.RegisterAtlas(
        std::string(ConstData::ItemIconAtlas),
        {"Item_ExpS", "Item_ExpM", "Item_ExpL", "Item_ExpTavisko", "Item_GachaTicket", "Item_TicketR", "Item_TicketSR",
         "Item_TicketSSR", "Item_HouseTicket", "Item_CoinS", "Item_CoinM", "Item_CoinL", "Item_Stone", "Item_Coin"});
    ShellContent::RegisterPage(std::string(UIManager::kMission), &Mission);
}
