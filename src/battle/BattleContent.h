#pragma once

#include <functional>
#include <string>
#include <string_view>

// Registers the battle's content: the scene "Battle" with the director and its managers, the canvas
// "BreltBattleCanvas" (both headers, the footer, the banners, the message area), the pool root, the balls;
// the floating-number templates "DamageText" and "HealText", the roulette "E_Roulette_Anim_Root", the header
// sprites, the badge atlas, and sample music and backgrounds for the stage table where none is registered.
class BattleContent {
  public:
    static constexpr std::string_view kScene = "Battle";

    static void Register();
    // Objects a folder above adds to every new battle scene (its managers), built after the scene's own;
    // a second part of the same name replaces the first.
    static void AddScenePart(std::string name, std::function<void()> build);
};
