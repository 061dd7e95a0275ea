#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// What a feature adds to one page of the home scene while the scene is built.
struct HomePage {
    plat::Ref<plat::GameObject> Page;      // the page node's object; hidden while another page is shown
    plat::Ref<plat::GameObject> Managers;  // always active: feature managers that must start with the scene
    plat::Ref<plat::GameObject> Canvas;    // "VelmoraPage", the home canvas
};

// Registers the shell's content: the scene "Home" and the server-state check's popups. The features add
// their page contents through builders registered per page node, so the shell includes none of them.
//
// The scene "Home": "Canvas" holds "VelmoraPage" (the home canvas) with the header, the footer with the
// three badges, "Pages" (the page graph over the 18 page nodes, "HomeFooterButton" active; the world map
// stands on "QuestList", the area list on "MainMenu_Area"; the party page holds the three back buttons,
// the page "Other" the profile) and, above them all, the blocking panel; then the feature managers,
// "UIManager" and "HomeManager", which starts last so that every feature has registered by then.
class ShellContent {
  public:
    using PageBuilder = std::function<void(const HomePage&)>;

    static constexpr std::string_view kHomeScene = "Home";

    static void Register();
    // Builders of one node run in the order registered, each time the scene is built.
    static void RegisterPage(std::string node, PageBuilder builder);
    // Forgets every page builder (a test's start).
    static void ClearPages();
};
