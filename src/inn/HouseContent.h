#pragma once

// Registers the inn's content: the page "House" of the home scene with its manager, the building of each
// sample level, the templates of the inn's popups, picker cell and result row, the host's buff selection,
// check and payment popups, the host's login bonus, and the inn's sprites.
//
// The page: "BackGround", "BuildButton" (with "KaichikuTextOn", "KaichikuTextOff" holding "BuildCost", and
// "Badge"), "RentButton", "RentFilter", "RentRemainTime", "EffectButton", the slots "Resident1" to
// "Resident4" and "Rent1" to "Rent4", the host "Megami", the bubble "Fukidashi" and the picker "UnitList"
// ("Scroll/Content" with the first cell "Remove", "Close", "Sort"). The building goes behind them all.
class HouseContent {
  public:
    static void Register();
};
