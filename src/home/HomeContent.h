#pragma once

// Registers the home side features' content: the present box and its row "PresentDetail", the mission row
// "MissionDetail", the item icons of the sample set and the page "Mission" with its AchievementManager.
class HomeContent {
  public:
    HomeContent() = delete;
    static void Register();
};
