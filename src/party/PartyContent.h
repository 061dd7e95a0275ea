#pragma once

#include <string_view>

// Registers the party formation's content: the cell templates "HenseiUnitIcon" and "HenseiWeaponIcon", the
// rank help popup, the sort badges and the icon atlases of the sample set, and the contents of the home
// pages "Organization", "Party", "Party_Unit" and "Party_Weapon" with HenseiManager on the managers.
class PartyContent {
  public:
    PartyContent() = delete;

    // Party views on the page "Party": as many as the server gives parties.
    static constexpr int kPartyViews = 5;

    static void Register();
};
