#pragma once

// The account templates: linking at home, the takeover on the title, the unlink chain and the result
// popups.
struct AccountContent {
    static void Register();
};
