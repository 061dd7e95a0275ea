#pragma once

#include <string_view>

// Registers the event screens: the category buttons on the page "EventList", the quest list on
// "EventQuestList", their templates and the banners of "EventIconAtlas".
class EventContent {
  public:
    static constexpr std::string_view kMenuTemplate = "EventMenuButton";
    static constexpr std::string_view kRowTemplate = "EventQuestCell";

    static void Register();
};
