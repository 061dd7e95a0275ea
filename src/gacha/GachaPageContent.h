#pragma once

// The gacha page's content: the page and its manager, the row, the three draw popups, the presentation
// with its icon, reveal effects and detail popup, their atlases and the presentation's music.
struct GachaPageContent {
    static void Register();
};
