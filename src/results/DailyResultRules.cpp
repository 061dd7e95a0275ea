/*
 * Places the reward boxes of the daily result and books the used play in the player's category
 * records.
 */
#include "results/DailyResultRules.h"

#include "data/player/DailyCategoryData.h"
#include "data/player/UserManager.h"

DailyResultRules::Boxes DailyResultRules::Layout(bool fixedReward, bool isRareItem, int stageItemID) {
    // Tested first, so a fixed reward with a rare item shows all three boxes even when stageItemID
    // is 0.
    if (fixedReward && isRareItem) return {{true, -200}, {true, 0}, {true, 200}};
    if (fixedReward && stageItemID >= 1) return {{true, -150}, {true, 150}, {}};
    if (!fixedReward && isRareItem) return {{}, {true, -150}, {true, 150}};
    return {{}, {true, 0}, {}};
}

bool DailyResultRules::UsePlay(int categoryID) {
    for (const auto& record : UserManager::DailyCategory)
        if (record && record->CategoryID == categoryID) {
            --record->RemainCount;
            break;
        }
    // Searches all records again, since another one of this category may still have plays.
    for (const auto& record : UserManager::DailyCategory)
        if (record && record->CategoryID == categoryID && record->RemainCount > 0) return true;
    return false;
}
