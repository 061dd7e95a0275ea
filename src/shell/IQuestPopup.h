#pragma once

#include <string_view>

#include "platform/async/Task.h"

// A quest-start popup (quests) that the player left open to edit the party. The popup sets
// HomeManager.TempQuestPopup and HomeManager.QuestPopup to itself before it opens the party page.
class IQuestPopup {
  public:
    static constexpr std::string_view kName = "IQuestPopup";
    virtual ~IQuestPopup() = default;

    virtual plat::Task<> HenseiToDeckChange() = 0;
    virtual plat::Task<> Init() = 0;
    // Selects party slot no (0-based), switches the current party to it and redraws the deck and bonus.
    virtual plat::Task<> DeckChange(int no) = 0;
    // Whether the return to the area page redraws the deck before showing the popup again: the trainer
    // and boss popups do, the daily one is shown as it stands.
    virtual bool IsDeckRedrawnOnReturn() const = 0;
};
