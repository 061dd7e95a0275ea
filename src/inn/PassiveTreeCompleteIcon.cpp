/*
 * Shows a category's completion mark and opens its popup on a tap. Drawing finds the row and
 * rewires the button before it loads the sprite, so the tap works even when the sprite does not
 * load; the mark then keeps its old picture.
 */
#include "inn/PassiveTreeCompleteIcon.h"

#include <fmt/format.h>

#include <exception>
#include <string>

#include "data/master/ConstData.h"
#include "foundation/AtlasManager.h"
#include "inn/PassiveListPopup.h"
#include "inn/PassiveSteps.h"
#include "platform/log/Log.h"

plat::Task<> PassiveTreeCompleteIcon::Init(bool isComplete) {
    const auto table = ClientSkillTreeData::Instance();
    skillTreeData = table ? table->Find(PassiveID) : nullptr;
    if (button) {
        // Init runs again on each full refresh, and listeners left in place would make one tap
        // open several popups.
        button->Clicked().RemoveAllListeners();
        button->Clicked().AddListener([self = plat::Ref<PassiveTreeCompleteIcon>(this)] {
            if (self) self->Tap().Forget();
        });
    }
    const auto name = fmt::format("PassiveTree_Button_Complete{0}_{1}", PassiveCategory, isComplete ? "On" : "Off");
    try {
        auto get = AtlasManager::Get(std::string(ConstData::PassiveIconAtlas), name);
        auto sprite = co_await get;
        if (!sprite) {
            plat::log::Error(fmt::format("PassiveTreeCompleteIcon: no sprite \"{}\"", name));
            co_return;
        }
        if (icon) icon->SetSprite(sprite);
    } catch (const std::exception& e) {
        plat::log::Error("PassiveTreeCompleteIcon: the icon atlas did not load" + PassiveSteps::Why(e));
    }
}

plat::Task<> PassiveTreeCompleteIcon::Tap() {
    // The guard lives in the coroutine, so the panel stays up until the popup's Init ends or a
    // failed placement returns.
    auto panel = PassiveSteps::RaisePanel();
    auto place = PassiveSteps::Place<PassiveCompletePopup>(std::string(kCompletePopUp));
    auto popup = co_await place;
    if (!popup) co_return;
    auto init = popup->Init(plat::Ref<PopupBase>(), PassiveID);
    co_await init;
}
