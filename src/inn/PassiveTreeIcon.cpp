/*
 * Draws one level of a passive node and opens that level's popup on a tap. Init stores the
 * category, node and level and finds the row; Tap relies on those stored values, so Init has to
 * come first. The picture follows the learned level passed in and the unspent points, while Tap
 * looks up the learned level afresh in the player's records.
 */
#include "inn/PassiveTreeIcon.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "data/master/ConstData.h"
#include "data/player/SkillTreeData.h"
#include "data/player/SkillTreePropertyData.h"
#include "data/player/UserManager.h"
#include "foundation/AtlasManager.h"
#include "inn/PassiveNamePopup.h"
#include "inn/PassiveSteps.h"
#include "platform/log/Log.h"

std::string PassiveTreeIcon::LevelText(int level) {
    switch (level) {
        case 1:
            return "One";
        case 2:
            return "Two";
        case 3:
            return "Three";
        default:
            return "Max";
    }
}

// For node 2 learned to level 2, level 1 gives PassiveTree_Button_One2. Level 3 at a cost of 5
// gives PassiveTree_Button_Three_Off1 with 4 points and PassiveTree_Button_Three_Off2 with 5.
// Level 4 gives PassiveTree_Button_Max_Off. Only the learned look carries the node id.
std::string PassiveTreeIcon::SpriteName(int id, int currentLevel, int level, int points, int cost) {
    if (currentLevel >= level) return fmt::format("PassiveTree_Button_{0}{1}", LevelText(level), id);
    if (level == currentLevel + 1)
        return "PassiveTree_Button_" + LevelText(level) + (points < cost ? "_Off1" : "_Off2");
    return "PassiveTree_Button_" + LevelText(level) + "_Off";
}

plat::Task<> PassiveTreeIcon::Init(int category, int id, int currentLevel, int level, bool flag) {
    (void)flag;
    Category = category;
    ID = id;
    Level = level;
    const auto table = ClientSkillTreeData::Instance();
    skillTreeData = table ? table->Find(category, id, level) : nullptr;
    if (button) {
        // Redraws call Init again, so the old listener goes first; otherwise one tap would run Tap
        // several times.
        button->Clicked().RemoveAllListeners();
        button->Clicked().AddListener([self = plat::Ref<PassiveTreeIcon>(this)] {
            if (self) self->Tap().Forget();
        });
    }
    // Without its row the icon keeps the look it had.
    if (!skillTreeData) {
        plat::log::Error(
            fmt::format("PassiveTreeIcon: no tree row for category {}, node {}, level {}", category, id, level));
        co_return;
    }
    PassiveID = skillTreeData->PassiveID;
    const auto name = SpriteName(id, currentLevel, level, UserManager::SkillTreeProperty->Point, skillTreeData->Cost);
    try {
        auto get = AtlasManager::Get(std::string(ConstData::PassiveIconAtlas), name);
        auto sprite = co_await get;
        if (!sprite) {
            plat::log::Error(fmt::format("PassiveTreeIcon: no sprite \"{}\"", name));
            co_return;
        }
        if (icon) icon->SetSprite(sprite);
    } catch (const std::exception& e) {
        plat::log::Error("PassiveTreeIcon: the icon atlas did not load" + PassiveSteps::Why(e));
    }
}

// The popup offers the level-up only for the level right after the learned one.
plat::Task<> PassiveTreeIcon::Tap() {
    if (!skillTreeData) {
        plat::log::Error(
            fmt::format("PassiveTreeIcon: node {} of category {} has no passive at level {}", ID, Category, Level));
        co_return;
    }
    auto panel = PassiveSteps::RaisePanel();
    const auto& tree = UserManager::SkillTree;
    const auto record = std::find_if(tree.begin(), tree.end(),
                                     [this](const auto& r) { return r && r->Category == Category && r->ID == ID; });
    // A missing record is logged but does not end the tap: the popup still opens, without the
    // level-up offer.
    if (record == tree.end())
        plat::log::Error(fmt::format("PassiveTreeIcon: the player holds no node {} of category {}", ID, Category));
    // With level 2 learned, only the level 3 icon passes true; levels 2 and 4 pass false.
    const bool isNext = record != tree.end() && Level == (*record)->Level + 1;
    auto place = PassiveSteps::Place<PassiveNamePopup>(std::string(kNamePopUp));
    auto popup = co_await place;
    if (!popup) co_return;
    auto init = popup->Init(plat::Ref<PopupBase>(), PassiveID, isNext);
    co_await init;
}
