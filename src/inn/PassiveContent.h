#pragma once

// Registers the passive tree's content: the page "Passive" of the home scene with its manager, the
// templates of its popups and list row, the sprites of "PassiveIconAtlas" and the list icons under
// "Scene/Passive/" for the sample tree.
//
// The page: "Rank" and "Point", "Content1" to "Content4" (one per category, "Node1" to "Node5" with the
// level icons "Level1" to "Level4", and the completion mark "Complete"), the arrows "Left" and "Right", the
// rank-up "Badge" and the "Menu" button; the manager stands on the always-active managers object.
class PassiveContent {
  public:
    static void Register();
};
