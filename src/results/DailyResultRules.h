#pragma once

#include <string_view>

// What the event-quest result screen decides beyond the main result screen: whether the fixed reward
// applies, where the three reward boxes stand, whether the first-clear box opens, and the play it uses up.
class DailyResultRules {
  public:
    // The category whose fixed reward comes with every clear.
    static constexpr std::string_view kEveryTime = "Aw";
    static constexpr float kBoxY = -220.0f;

    struct Box {
        bool shown = false;
        float x = 0;
        bool operator==(const Box&) const = default;
    };
    struct Boxes {
        Box First, Drop, Rare;
        bool operator==(const Boxes&) const = default;
    };

    // wasClear: the quest's record as the screen opened.
    static bool FixedReward(std::string_view category, bool wasClear) { return category == kEveryTime || !wasClear; }
    static Boxes Layout(bool fixedReward, bool isRareItem, int stageItemID);
    static bool OpensFirstClearBox(bool fixedReward, int stageItemID, int stageCount) {
        return fixedReward && stageItemID >= 1 && stageCount >= 1;
    }
    // Lowers the plays of the first record of the category by one (no lower bound); the answer is whether
    // Rematch stays available: some record of the category with plays left.
    static bool UsePlay(int categoryID);
};
