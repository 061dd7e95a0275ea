#pragma once

// Registers the quest screens: the world map on the page "QuestList", the area list on "MainMenu_Area",
// the row, popup and drop-icon templates, their sprites and the sample start scenario of area 1.
class QuestsContent {
  public:
    static void Register();
};
