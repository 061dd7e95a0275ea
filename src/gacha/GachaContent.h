#pragma once

// The content of the gacha and stone shop: the gacha page (GachaPageContent), the shop's page and its manager, the
// process-wide store controller (made with the first home scene), the shop's templates and the four web pages.
struct GachaContent {
    static void Register();
};
